// The contract suite's driver on Windows: real windows and boxes under
// Wine, keys posted to the window that has the focus.
#include "Driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <string>

#include "Pump.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "win32/Native.h"

namespace Contract {

// Lets a test work real windows from the one thread that owns them. Work that must happen while a
// modal box is open hangs on thread timers, because the box's own message loop dispatches them
// while the caller is still blocked. A posted task waits in a static queue until its timer fires,
// and an ExpectedBox, built before the box opens, polls until that box is active, records it and
// posts the answer.
bool WaitUntil(const std::function<bool()>& done, int ms) { return PumpUntil(done, ms); }

namespace {

std::deque<std::function<void()>>& Tasks()
{
    static std::deque<std::function<void()>> tasks;
    return tasks;
}

// A thread timer's procedure runs from whatever loop dispatches its message,
// a box's too.
void CALLBACK RunTask(HWND, UINT, UINT_PTR id, DWORD)
{
    // Windows timers repeat, so this one is stopped before anything else. The task also leaves the
    // queue before it runs: if it opens a box, the nested loop can dispatch the next task without
    // meeting this one again.
    KillTimer(nullptr, id);
    if (Tasks().empty())
        return;
    std::function<void()> task = std::move(Tasks().front());
    Tasks().pop_front();
    task();
}

bool IsBox(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::wstring(name) == L"LemniskataBox";
}

}  // namespace

void PostTask(std::function<void()> task)
{
    Tasks().push_back(std::move(task));
    SetTimer(nullptr, 0, 0, RunTask);
}

struct ExpectedBox::State {
    BoxKey key;
    SeenBox* seen;
    std::function<void()> whileOpen;
    UINT_PTR timer = 0;
    bool came = false;

    static State*& Current()
    {
        static State* current = nullptr;
        return current;
    }

    // Looks for the box each millisecond, from inside its loop once it is
    // open.
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
    {
        State* state = Current();
        HWND box = GetActiveWindow();
        if (!state || !IsBox(box))
            return;
        // Stopped before whileOpen runs, since that callback may pump messages and a live timer
        // would then enter Poll again and answer twice.
        KillTimer(nullptr, state->timer);
        state->timer = 0;
        state->came = true;
        if (SeenBox* seen = state->seen) {
            seen->caption = WindowText(box);
            seen->buttons.clear();
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                wchar_t name[64] = {};
                GetClassNameW(child, name, 64);
                if (lstrcmpiW(name, L"Button") == 0)
                    seen->buttons.push_back(WindowText(child));
                else if (GetWindowTextLengthW(child) > 0)
                    seen->text = WindowText(child);
            }
            ++seen->count;
        }
        if (state->whileOpen)
            state->whileOpen();
        if (state->key == BoxKey::Close) {
            // Posted, not sent, so that Poll returns first and the box's own loop handles the
            // close.
            PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
        const UINT key = state->key == BoxKey::Enter ? VK_RETURN : VK_ESCAPE;
        // A posted key passes through the box's message loop, where keyboard handling such as
        // Enter and Escape takes place; a sent one would bypass it.
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    }
};

ExpectedBox::ExpectedBox(BoxKey key, SeenBox* seen, std::function<void()> whileOpen)
    : state_(new State{key, seen, std::move(whileOpen)})
{
    State::Current() = state_.get();
    state_->timer = SetTimer(nullptr, 0, 1, State::Poll);
}

ExpectedBox::~ExpectedBox()
{
    // Still nonzero only when no box came, as Poll clears it on finding one.
    if (state_->timer)
        KillTimer(nullptr, state_->timer);
    State::Current() = nullptr;
    if (!state_->came)
        ADD_FAILURE() << "the box this answer waited for never came";
}

void GiveFocus(TForm& form)
{
    HWND window = form.Native()->hwnd;
    if (!IsWindowVisible(window))
        form.Show();
    SetForegroundWindow(window);
    SetActiveWindow(window);
    PumpUntil([window] { return GetActiveWindow() == window; });
}

void RequestClose(TForm& form) { SendMessageW(form.Native()->hwnd, WM_CLOSE, 0, 0); }

void ClickButton(TButton& button) { SendMessageW(button.Native()->hwnd, BM_CLICK, 0, 0); }

// What the window's surface holds.
std::uint32_t ScreenPixel(TImage& image, int x, int y)
{
    HWND window = image.Native()->hwnd;
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    // COLORREF keeps red in the low byte, so the channels are swapped into 0xRRGGBB: yellow,
    // 0x0000FFFF, becomes 0xFFFF00.
    return c == CLR_INVALID ? NotShown : std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

}  // namespace Contract
