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
    app.native_ = new NativeApplication;
    RegisterWindowClasses();
    CreateApplicationWindow(app.title_);
}

void Toolkit::EndApplication(TApplication& app)
{
    DestroyApplicationWindow();
    delete app.native_;
    app.native_ = nullptr;
}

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

bool TApplication::QueryEndSession()
{
    // The closing question already open answers the query: a second one
    // would only stack on it.
    if (ModalBox* question = ModalBox::OpenQuestion())
        return question->Wait() == mrYes;
    if (!mainForm_)
        return true;
    HWND& session = ModalBox::SessionQueryWindow();
    session = mainForm_->Native()->hwnd;
    const bool consent = mainForm_->CloseQuery();
    session = nullptr;
    return consent;
}

void Toolkit::ShowErrorBox(const String& title, const String& text)
{
    ModalBox box(ModalBox::Icon::Error, title, text, {{u"OK", 1}}, 1, 1);
    try {
        box.Run();
    } catch (const std::exception&) {
        WriteErrorLine(title + u": " + text);  // where not even a box can be made
    }
}

namespace {

void ShowApplicationError(const std::exception& error, const String& module)
{
    const String text = ApplicationErrorText(error, module, __builtin_return_address(0));
    ModalBox box(ModalBox::Icon::Error, u"Application Error", text, {{u"OK", 1}}, 1, 1);
    try {
        box.Run(nullptr);
    } catch (const std::exception&) {
        Toolkit::WriteErrorLine(u"Application Error: " + text);  // where not even a box can be made
    }
}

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

    int exitCode = 0;
    {
        TApplication app(FromWide(exePath));
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
            ShowApplicationError(error, FromWide(module));
            exitCode = 1;
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
