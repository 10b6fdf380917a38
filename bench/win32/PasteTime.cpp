// How long a paste into the t field takes, against the same paste into the
// system's bare edit control, for bench/win32/paste.sh: the real program,
// which on its first tick takes its own t field and, beside it, a window of
// its own with a bare EDIT of the same styles and font. For each size in
// BENCH_PASTE_SIZES (characters, "10000 30000 100000" unless set) it puts
// that many digits on the clipboard and, for the bare edit and then the
// field, selects all, pastes (WM_PASTE, as Ctrl+V does) and repaints the edit
// at once, then types a digit at the end and repaints, timing each.
// Then it prints one line a size and ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TimerSource.h"

namespace {

HWND FirstEdit(HWND window)
{
    HWND found = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM result) {
            wchar_t cls[16] = {};
            GetClassNameW(child, cls, 16);
            if (_wcsicmp(cls, L"Edit") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool PutOnClipboard(HWND owner, std::size_t count)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (count + 1) * sizeof(wchar_t));
    auto* text = static_cast<wchar_t*>(GlobalLock(memory));
    for (std::size_t i = 0; i < count; ++i)
        text[i] = L'7';
    text[count] = 0;
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return put;
}

double Ms(const LARGE_INTEGER& start)
{
    LARGE_INTEGER end, frequency;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

void Repaint(HWND edit)
{
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

struct Times {
    double paste;  // a paste over the whole text, and the repaint after it
    double key;  // then a digit typed at the end, and the repaint
};

Times TimePaste(HWND edit)
{
    SetWindowTextW(edit, L"");
    Repaint(edit);
    Times times{};
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_PASTE, 0, 0);
    Repaint(edit);
    times.paste = Ms(start);
    QueryPerformanceCounter(&start);
    SendMessageW(edit, WM_CHAR, L'1', 1);
    Repaint(edit);
    times.key = Ms(start);
    return times;
}

void Measure()
{
    HWND main = FindWindowW(nullptr, L"Bernoulliova lemniskáta");
    HWND field = main ? FirstEdit(main) : nullptr;
    if (!field) {
        std::printf("no t field found\n");
        return;
    }
    // The bare edit: the field's styles and font, in a plain window.
    HWND plain = CreateWindowExW(0, L"STATIC", L"bare edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    RECT r;
    GetWindowRect(field, &r);
    HWND bare = CreateWindowExW(GetWindowLongW(field, GWL_EXSTYLE), L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | DWORD(GetWindowLongW(field, GWL_STYLE) & 0xFFFF), 10, 10,
                                r.right - r.left, r.bottom - r.top, plain, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bare, WM_SETFONT, SendMessageW(field, WM_GETFONT, 0, 0), TRUE);
    SendMessageW(bare, EM_SETLIMITTEXT, 0, 0);

    const char* sizes = std::getenv("BENCH_PASTE_SIZES");
    std::istringstream list(sizes ? sizes : "10000 30000 100000");
    std::size_t count;
    while (list >> count) {
        if (!PutOnClipboard(main, count)) {
            std::printf("the clipboard refused %zu characters\n", count);
            break;
        }
        const Times bareTimes = TimePaste(bare);
        const Times fieldTimes = TimePaste(field);
        std::printf("%zu characters: paste: bare edit %.0f ms, t field %.0f ms (%.2f of the bare edit); "
                    "a digit typed after it: %.1f ms, %.1f ms; %d characters in the field\n",
                    count, bareTimes.paste, fieldTimes.paste, fieldTimes.paste / bareTimes.paste, bareTimes.key,
                    fieldTimes.key, GetWindowTextLengthW(field));
        std::fflush(stdout);
    }
    DestroyWindow(plain);
}

std::unique_ptr<TimerSource> OpenMeasuringTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    return OpenSystemTimerSource(
        intervalMs,
        [tick = std::move(tick)] {
            tick();
            static bool measured = false;
            if (measured)
                return;
            measured = true;
            Measure();
            Application->Terminate();
        },
        pacing);
}

// In place before the entry routine builds the window.
const bool installed = (SetTimerSourceFactory(OpenMeasuringTimerSource), true);

}  // namespace
