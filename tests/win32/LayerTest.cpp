// The Win32 side of the desktop layer on real windows under Wine: both kinds
// of system timer at their real cadence, and the box's keys and owner. The
// form and its controls are FormTest.cpp's; the rules every toolkit keeps
// are the contract suite's (tests/contract/).
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Pump.h"
#include "common/FocusRecord.h"
#include "common/Pacing.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "win32/MessageLoop.h"
#include "win32/ModalBox.h"
#include "win32/Native.h"
#include "win32/SystemTimer.h"

namespace {

using Clock = std::chrono::steady_clock;

// One key press as Windows delivers it to the focused window: the key-down,
// and for a character key its character.
struct Key {
    UINT vk;
    bool alt = false;
};

void PostKey(HWND window, Key key)
{
    const UINT down = key.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const LPARAM altBit = key.alt ? (1 << 29) : 0;
    PostMessageW(window, down, key.vk, 1 | altBit);
    if (key.vk == VK_SPACE)
        PostMessageW(window, WM_KEYUP, key.vk, 1 | (1u << 30) | (1u << 31));
}

// While a box is open, sends it `keys`, one for each turn of its loop, to the
// window that has the focus at that moment, and records what the box showed.
struct BoxDriver {
    std::vector<Key> keys;
    std::vector<std::wstring> texts;  // caption, then the texts of its children
    HWND box = nullptr;
    HWND owner = nullptr;
    bool ownerDisabled = false;
    const void* recorded = nullptr;  // the focused-window record while open
    std::size_t next = 0;

    static BoxDriver*& Current()
    {
        static BoxDriver* current = nullptr;
        return current;
    }

    static void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD)
    {
        BoxDriver& d = *Current();
        HWND active = GetActiveWindow();
        wchar_t cls[64] = {};
        GetClassNameW(active, cls, 64);
        if (std::wstring(cls) != L"LemniskataBox")
            return;  // not open yet
        if (!d.box) {
            d.box = active;
            d.owner = GetWindow(active, GW_OWNER);
            d.ownerDisabled = d.owner && !IsWindowEnabled(d.owner);
            d.recorded = Application ? Application->FocusedWindow().Current() : nullptr;
            d.texts.push_back(WideString(WindowText(active)));
            for (HWND c = GetWindow(active, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (GetWindowTextLengthW(c) > 0)
                    d.texts.push_back(WideString(WindowText(c)));
        }
        if (d.next < d.keys.size())
            PostKey(GetFocus(), d.keys[d.next++]);
        else
            KillTimer(nullptr, id);
    }

    void Start()
    {
        Current() = this;
        SetTimer(nullptr, 0, 1, Step);
    }
};

struct BoxCase {
    const char* name;
    std::vector<Key> keys;
    int result;
};

class ConfirmationKeys : public testing::TestWithParam<BoxCase> {};

// The keys of the Win32 box beside Enter and Escape, which the contract
// suite presses on every toolkit, as it reads every box's texts.
TEST_P(ConfirmationKeys, GiveTheirResult)
{
    TApplication app(u"C:\\Apps\\CURVE.EXE");
    BoxDriver driver{GetParam().keys, {}};
    driver.Start();
    EXPECT_EQ(MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), GetParam().result);
    EXPECT_EQ(driver.recorded, driver.box) << "the record names the box while it is open";
    EXPECT_EQ(app.FocusedWindow().Current(), nullptr) << "and what it named before afterwards";
}

INSTANTIATE_TEST_SUITE_P(Box, ConfirmationKeys,
                         testing::Values(BoxCase{"Space", {{VK_SPACE}}, mrYes}, BoxCase{"Y", {{'Y'}}, mrYes},
                                         BoxCase{"N", {{'N'}}, mrNo}, BoxCase{"AltY", {{'Y', true}}, mrYes},
                                         BoxCase{"AltN", {{'N', true}}, mrNo},
                                         BoxCase{"TabEnter", {{VK_TAB}, {VK_RETURN}}, mrNo},
                                         BoxCase{"TabSpace", {{VK_TAB}, {VK_SPACE}}, mrNo},
                                         BoxCase{"RightEnter", {{VK_RIGHT}, {VK_RETURN}}, mrNo},
                                         BoxCase{"RightLeftEnter", {{VK_RIGHT}, {VK_LEFT}, {VK_RETURN}}, mrYes},
                                         BoxCase{"DownUpEnter", {{VK_DOWN}, {VK_UP}, {VK_RETURN}}, mrYes},
                                         BoxCase{"AltF4", {{VK_F4, true}}, mrCancel}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// A box belongs to the active window, which it disables while it is open
// and gives the keyboard back to after it; its caption and texts are the
// contract suite's.
TEST(Box, MessageIsOwnedByTheActiveWindow)
{
    TApplication app(u"C:\\Apps\\CURVE.EXE");
    TForm form(&app);
    form.Show();
    HWND window = form.Native()->hwnd;
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window; }));
    for (const Key key : {Key{VK_RETURN}, Key{VK_ESCAPE}}) {
        BoxDriver driver{{key}, {}};
        driver.Start();
        ShowMessage(u"t musí být číslo.");
        EXPECT_FALSE(driver.texts.empty()) << "the box came";
        EXPECT_EQ(driver.owner, window);
        EXPECT_TRUE(driver.ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(window));
        EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == window; }));
    }
}

// ---------------------------------------------------------------------------
// The timer.

// Counts ticks; each tick counts as drawing unless told otherwise, so that
// the source keeps its interval.
struct TickCounter {
    Pacing pacing;
    bool draws = true;
    int ticks = 0;
    DWORD thread = 0;
    Clock::time_point last;
    std::function<void()> Tick()
    {
        return [this] {
            if (draws)
                pacing.NoteDrawing();
            ++ticks;
            thread = GetCurrentThreadId();
            last = Clock::now();
        };
    }
};

class Timer : public testing::TestWithParam<WaitableTimerKind> {};

TEST_P(Timer, TicksOnItsThreadNeverMoreOftenThanWholeIntervals)
{
    TickCounter counter;
    constexpr unsigned Interval = 5;
    const auto opened = Clock::now();
    auto source = OpenWaitableTimerSource(GetParam(), Interval, counter.Tick(), &counter.pacing);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Pace(), Interval);
    ASSERT_TRUE(PumpUntil([&] { return counter.ticks >= 40; }));
    EXPECT_EQ(counter.thread, GetCurrentThreadId());
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(counter.last - opened).count();
    // A tick stands for a whole interval that has passed, give or take the
    // clocks' own granularity.
    EXPECT_GE(elapsed + 1000, std::int64_t(counter.ticks) * Interval * 1000);
}

TEST_P(Timer, LateTickComesOnceMissedOnesAreNotMadeUp)
{
    TickCounter counter;
    auto source = OpenWaitableTimerSource(GetParam(), 10, counter.Tick(), &counter.pacing);
    ASSERT_TRUE(source);
    ASSERT_TRUE(PumpUntil([&] { return counter.ticks >= 1; }));
    // The thread is busy for twenty intervals; whatever expired meanwhile is
    // one tick waiting.
    Sleep(200);
    const int before = counter.ticks;
    const auto lookStart = Clock::now();
    AwaitMessage(0);
    const auto lookMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lookStart).count();
    // The one waiting, and any that fell due while the loop looked; twenty
    // made up would come here in a burst.
    EXPECT_GE(counter.ticks - before, 1);
    EXPECT_LE(counter.ticks - before, 2 + lookMs / 10);
}

TEST_P(Timer, AStreamOfMessagesHoldsNoTickBack)
{
    // A window that posts itself a message for each one it gets: the queue is
    // never empty, so the loop never waits.
    static int handled = 0;
    handled = 0;
    WNDCLASSW c{};
    c.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_APP) {
            ++handled;
            PostMessageW(window, WM_APP, 0, 0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"LemniskataTestStream";
    RegisterClassW(&c);
    HWND stream = CreateWindowW(c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    ASSERT_TRUE(stream);
    PostMessageW(stream, WM_APP, 0, 0);

    TickCounter counter;
    auto source = OpenWaitableTimerSource(GetParam(), 1, counter.Tick(), &counter.pacing);
    ASSERT_TRUE(source);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    MSG msg;
    while (counter.ticks < 20 && Clock::now() < deadline)
        ASSERT_TRUE(PumpMessage(msg, PreTranslateKey));
    EXPECT_GE(counter.ticks, 20);
    EXPECT_GT(handled, 20);  // the stream did flow meanwhile
    DestroyWindow(stream);
}

TEST_P(Timer, TicksGoOnInsideTheSystemsMoveLoop)
{
    // A window moved from the keyboard, as its system menu's "Move" does:
    // the system's own loop runs until Escape, which a system timer sends
    // after ten seconds should the ticks not come.
    static bool moving = false;
    moving = false;
    WNDCLASSW c{};
    c.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_ENTERSIZEMOVE)
            moving = true;
        if (message == WM_EXITSIZEMOVE)
            moving = false;
        if (message == WM_TIMER) {
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"LemniskataTestMove";
    RegisterClassW(&c);
    HWND window = CreateWindowW(c.lpszClassName, L"moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, c.hInstance, nullptr);
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window; }));

    Pacing pacing;
    int ticks = 0, inLoop = 0;
    // Twenty ticks inside the loop, then the tick itself ends it.
    auto source = OpenWaitableTimerSource(
        GetParam(), 1,
        [&] {
            pacing.NoteDrawing();
            ++ticks;
            if (moving && ++inLoop == 20)
                PostKey(window, {VK_ESCAPE});
        },
        &pacing);
    ASSERT_TRUE(source);
    SetTimer(window, 1, 10000, nullptr);
    SendMessageW(window, WM_SYSCOMMAND, SC_MOVE, 0);
    KillTimer(window, 1);
    EXPECT_FALSE(moving);
    EXPECT_GE(inLoop, 20);

    // Back in the layer's loop, they come on.
    const int before = ticks;
    EXPECT_TRUE(PumpUntil([&] { return ticks >= before + 20; }));
    DestroyWindow(window);
}

TEST_P(Timer, QuietTicksArePacedDownAndDrawingBringsTheIntervalBack)
{
    TickCounter counter;
    counter.draws = false;
    auto source = OpenWaitableTimerSource(GetParam(), 1, counter.Tick(), &counter.pacing);
    ASSERT_TRUE(source);
    ASSERT_TRUE(PumpUntil([&] { return counter.ticks >= int(TimerSource::QuietTicksBeforeIdle); }));
    EXPECT_EQ(source->Pace(), TimerSource::IdlePaceMs);
    counter.pacing.NoteDrawing();
    EXPECT_EQ(source->Pace(), 1u);
}

TEST_P(Timer, TicksGoOnInsideABox)
{
    TApplication app(u"C:\\lemniskata.exe");
    Pacing pacing;
    int inBox = 0;
    // Twenty ticks inside the box, then the tick itself answers it.
    auto source = OpenWaitableTimerSource(
        GetParam(), 1,
        [&] {
            pacing.NoteDrawing();
            wchar_t cls[64] = {};
            GetClassNameW(GetActiveWindow(), cls, 64);
            if (std::wstring(cls) == L"LemniskataBox" && ++inBox == 20)
                PostKey(GetFocus(), {VK_ESCAPE});
        },
        &pacing);
    ASSERT_TRUE(source);
    EXPECT_EQ(MessageDlg(u"Opravdu chcete skončit?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), mrNo);
    EXPECT_GE(inBox, 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Timer, testing::Values(WaitableTimerKind::HighResolution, WaitableTimerKind::Periodic),
                         [](const testing::TestParamInfo<WaitableTimerKind>& info) {
                             return info.param == WaitableTimerKind::HighResolution ? "HighResolution" : "Periodic";
                         });

}  // namespace
