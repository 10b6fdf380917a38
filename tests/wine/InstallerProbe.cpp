// Reads and drives the installer's wizard, and tells which program owns a
// window, from another Windows process. Output is UTF-8, one item a line.
//
//   InstallerProbe texts PREFIX         every visible control of the first visible
//                                       top-level window whose caption starts with
//                                       PREFIX, in the order of the window tree:
//                                       "CLASS: TEXT", its lines joined by "\n"
//   InstallerProbe text PREFIX CLASS    the whole text of the first visible control
//                                       of that class there, as it is
//   InstallerProbe click PREFIX BUTTON  presses the visible, enabled button BUTTON
//                                       (its text, "&" included) of such a window
//   InstallerProbe program PREFIX       the full path of the program that owns it
//   InstallerProbe run COMMANDLINE      runs COMMANDLINE as it is written, unquoted
//                                       arguments with blanks included (as NSIS's
//                                       "_?=C:\Program Files\x" must be), waits for
//                                       it and prints "exit code: N"
//
// Texts are read with WM_GETTEXT, which also reaches the contents of another
// process's controls (GetWindowText does not). Exit code 0, or 1 when no such
// window or control is there, 2 for a misuse.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length))
        return {};
    std::wstring text(std::size_t(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             10000, &copied))
        return {};
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

HWND FindTopLevel(const std::wstring& prefix)
{
    struct Search {
        const std::wstring& prefix;
        std::vector<HWND> found;
    } search{prefix, {}};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t caption[256] = {};
            GetWindowTextW(window, caption, 256);
            if (IsWindowVisible(window) && std::wstring(caption).rfind(s.prefix, 0) == 0)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Of several, the one in front: a question the wizard asks comes before it.
    for (HWND window : search.found)
        if (window == GetForegroundWindow())
            return window;
    return search.found.empty() ? nullptr : search.found.front();
}

// The visible descendants of a window, parents before their children.
std::vector<HWND> Controls(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) {
            if (IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

std::wstring OneLine(std::wstring text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            out += L"\\n";
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else if (text[i] == L'\n')
            out += L"\\n";
        else
            out += text[i];
    }
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"run" && argc == 3) {
        std::wstring line = argv[2];
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return 1;
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        std::printf("exit code: %lu\n", static_cast<unsigned long>(code));
        return 0;
    }
    HWND window = FindTopLevel(argv[2]);
    if (!window) {
        std::fprintf(stderr, "no visible window whose caption starts with %s\n", Utf8(argv[2]).c_str());
        return 1;
    }
    if (command == L"texts" && argc == 3) {
        std::printf("caption: %s\n", Utf8(TextOf(window)).c_str());
        for (HWND control : Controls(window))
            std::printf("%s: %s\n", Utf8(ClassOf(control)).c_str(), Utf8(OneLine(TextOf(control))).c_str());
        return 0;
    }
    if (command == L"text" && argc == 4) {
        for (HWND control : Controls(window))
            if (_wcsicmp(ClassOf(control).c_str(), argv[3]) == 0) {
                std::fputs(Utf8(TextOf(control)).c_str(), stdout);
                return 0;
            }
        return 1;
    }
    if (command == L"click" && argc == 4) {
        // As a click does it: the button's notification to its parent.
        for (HWND control : Controls(window))
            if (_wcsicmp(ClassOf(control).c_str(), L"Button") == 0 && IsWindowEnabled(control) &&
                TextOf(control) == argv[3]) {
                const WPARAM id = MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED);
                return PostMessageW(GetParent(control), WM_COMMAND, id, reinterpret_cast<LPARAM>(control)) ? 0 : 1;
            }
        return 1;
    }
    if (command == L"program" && argc == 3) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (!process)
            return 1;
        wchar_t path[MAX_PATH * 2] = {};
        DWORD size = DWORD(std::size(path));
        const BOOL ok = QueryFullProcessImageNameW(process, 0, path, &size);
        CloseHandle(process);
        if (!ok)
            return 1;
        std::printf("%s\n", Utf8(path).c_str());
        return 0;
    }
    return 2;
}
