// Reads and pokes the program's windows from another Windows process, as the
// end-to-end cases under Wine need it. Output is UTF-8, one item a line.
//
//   WindowProbe origin CAPTION       the client area's top-left on the screen: "X Y"
//   WindowProbe owner CAPTION        the caption of the window's owner: "owner: TITLE",
//                                    or "owner: none"
//   WindowProbe client CAPTION       the client area's size and its scroll bars:
//                                    "W H" and "hscroll" / "vscroll" where shown
//   WindowProbe box CAPTION          a box's caption, its icon ("icon: question" or
//                                    "icon: error"), "text: ..." for each text,
//                                    "button: ..." for each button, and "owner: yes" or "none"
//   WindowProbe close CAPTION        the close box's command to the window (SC_CLOSE)
//   WindowProbe reach CAPTION        the drawing area's rectangle in the client, "L T R B",
//                                    scrolled to the top left and then to the bottom right
//                                    (as far as the scroll bars go), one line each
//   WindowProbe endsession CAPTION   the log-off query to the window: prints "consent"
//                                    and sends the session's end, or prints "objects"
//   WindowProbe keep                 stays, with a hidden window, until it is ended: it
//                                    keeps Wine's desktop up between the cases
//
//   WindowProbe screen [W H]         the screen's size and its work area's: "W H WW WH";
//                                    with W H, after the display's resolution is changed
//                                    to W x H, as Windows' display settings change it
//                                    (for the session, the saved one is kept)
//
// The window is found among the visible top-level windows by its exact
// caption. Exit code 0, or 1 when no such window is there, 2 for a misuse.
#include <windows.h>

#include <cstdio>
#include <string>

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
    const int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

HWND FindTopLevel(const std::wstring& caption)
{
    struct Search {
        const std::wstring& caption;
        HWND found;
    } search{caption, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& s = *reinterpret_cast<Search*>(data);
            if (IsWindowVisible(window) && TextOf(window) == s.caption) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PrintLine(const char* label, const std::wstring& text) { std::printf("%s%s\n", label, Utf8(text).c_str()); }

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"keep") {
        CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        return 0;
    }
    if ((argc == 2 || argc == 4) && std::wstring(argv[1]) == L"screen") {
        if (argc == 4) {
            DEVMODEW mode{};
            mode.dmSize = sizeof mode;
            mode.dmPelsWidth = DWORD(_wtoi(argv[2]));
            mode.dmPelsHeight = DWORD(_wtoi(argv[3]));
            mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
            if (ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr) != DISP_CHANGE_SUCCESSFUL) {
                std::fprintf(stderr, "no display mode %ls x %ls\n", argv[2], argv[3]);
                return 1;
            }
        }
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        std::printf("%d %d %ld %ld\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                    work.right - work.left, work.bottom - work.top);
        return 0;
    }
    if (argc != 3)
        return 2;
    const std::wstring command = argv[1];
    HWND window = FindTopLevel(argv[2]);
    if (!window) {
        std::fprintf(stderr, "no visible window captioned %s\n", Utf8(argv[2]).c_str());
        return 1;
    }
    if (command == L"origin") {
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::printf("%ld %ld\n", origin.x, origin.y);
        return 0;
    }
    if (command == L"owner") {
        HWND owner = GetWindow(window, GW_OWNER);
        if (owner)
            PrintLine("owner: ", TextOf(owner));
        else
            std::printf("owner: none\n");
        return 0;
    }
    if (command == L"client") {
        RECT area;
        GetClientRect(window, &area);
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        std::printf("%ld %ld%s%s\n", area.right, area.bottom, style & WS_HSCROLL ? " hscroll" : "",
                    style & WS_VSCROLL ? " vscroll" : "");
        return 0;
    }
    if (command == L"box") {
        PrintLine("caption: ", TextOf(window));
        // Children in their z-order: the texts, then the buttons left to right.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring cls = ClassOf(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (!(style & WS_VISIBLE))
                continue;
            if (_wcsicmp(cls.c_str(), L"Button") == 0)
                PrintLine("button: ", TextOf(child));
            else if (_wcsicmp(cls.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
                // The box numbers its picture after the system icon it shows.
                const auto id = UINT_PTR(GetDlgCtrlID(child));
                std::printf("icon: %s\n",
                            id == reinterpret_cast<UINT_PTR>(IDI_QUESTION)   ? "question"
                                : id == reinterpret_cast<UINT_PTR>(IDI_HAND) ? "error"
                                                                             : "other");
            } else if (_wcsicmp(cls.c_str(), L"Static") == 0)
                PrintLine("text: ", TextOf(child));
        }
        std::printf("owner: %s\n", GetWindow(window, GW_OWNER) ? "yes" : "none");
        return 0;
    }
    if (command == L"reach") {
        HWND area = nullptr;
        EnumChildWindows(
            window,
            [](HWND child, LPARAM found) {
                if (ClassOf(child) != L"LemniskataImage")
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&area));
        if (!area)
            return 1;
        for (const WORD end : {WORD(SB_TOP), WORD(SB_BOTTOM)}) {
            SendMessageTimeoutW(window, WM_HSCROLL, end, 0, SMTO_NORMAL, 10000, nullptr);
            SendMessageTimeoutW(window, WM_VSCROLL, end, 0, SMTO_NORMAL, 10000, nullptr);
            RECT box;
            GetWindowRect(area, &box);
            MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&box), 2);
            std::printf("%ld %ld %ld %ld\n", box.left, box.top, box.right, box.bottom);
        }
        return 0;
    }
    if (command == L"close")
        return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    if (command == L"endsession") {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 120000, &answer))
            return 1;
        std::printf("%s\n", answer ? "consent" : "objects");
        std::fflush(stdout);
        if (answer)
            SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 120000, nullptr);
        return 0;
    }
    return 2;
}
