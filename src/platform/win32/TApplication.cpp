// The application object on Windows, and the run-time around the entry
// routine.
#include "platform/TApplication.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <string>

#include "common/Toolkit.h"
#include "platform/Dialogs.h"
#include "platform/TForm.h"
#include "rtl/SysUtils.h"
#include "win32/MessageLoop.h"
#include "win32/ModalBox.h"
#include "win32/Native.h"

void Toolkit::StartApplication(TApplication& app)
{
    RegisterWindowClasses();
    CreateApplicationWindow(app.title_);
}

void Toolkit::EndApplication(TApplication& /*app*/) { DestroyApplicationWindow(); }

int Toolkit::RunLoop(TApplication& /*app*/)
{
    MSG msg{};
    while (PumpMessage(msg, PreTranslateKey)) {}
    return int(msg.wParam);
}

// Posted, so the handler that asked finishes first; then the loop ends.
void Toolkit::PostQuit() { PostQuitMessage(0); }

// Each nested loop passes the quit message on to the one around it.
void Toolkit::QuitNow(int exitCode) { PostQuitMessage(exitCode); }

void Toolkit::WriteErrorLine(std::u16string_view line)
{
    std::fprintf(stderr, "%ls\n", WideString(line).c_str());
    std::fflush(stderr);
}

std::u16string_view Toolkit::LineBreak() { return u"\r\n"; }

namespace {

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

int RunApplication(int /*argc*/, char* /*argv*/[], const std::function<void()>& body)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Nothing is taken from the command line; the title comes from the
    // executable's own path.
    const std::wstring exePath = ExecutablePath();
    const std::wstring module = exePath.substr(exePath.find_last_of(L"\\/") + 1);

    const int exitCode = RunEntryRoutine(FromWide(exePath), FromWide(module), body);
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
