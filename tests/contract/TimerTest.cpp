// The timer's rules on every toolkit: when it is armed, what a refusal
// raises, one tick at a time, and the pacing of ticks that draw nothing.
// A source of the test's own ticks by hand; the toolkit's own source is
// seen ticking on the loop's thread only while armed, and inside a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Driver.h"
#include "common/Pacer.h"
#include "common/Pacing.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TImage.h"
#include "platform/TTimer.h"
#include "platform/TimerSource.h"
#include "rtl/SysUtils.h"

using namespace Contract;

namespace {

// The sources the factory opened, ticked by the test.
struct HandSources {
    struct Source final : TimerSource {
        Source(HandSources& owner, unsigned interval, std::function<void()> tick, Pacing* pacing)
            : owner(owner),
              interval(interval),
              pace(interval),
              pacer(
                  interval, std::move(tick), [this](unsigned p) { pace = p; }, pacing)
        {
            owner.open.push_back(this);
        }
        ~Source() override { std::erase(owner.open, this); }
        unsigned Pace() const override { return pace; }

        HandSources& owner;
        unsigned interval;
        unsigned pace;
        Pacer pacer;
    };

    std::vector<Source*> open;
    std::vector<unsigned> asked;  // intervals, in order
    bool refuse = false;
    TimerSourceFactory before;

    HandSources()
    {
        before = SetTimerSourceFactory([this](unsigned interval, std::function<void()> tick, Pacing* pacing) {
            asked.push_back(interval);
            return refuse ? nullptr : std::make_unique<Source>(*this, interval, std::move(tick), pacing);
        });
    }
    ~HandSources() { SetTimerSourceFactory(std::move(before)); }

    // Ticks the one open source, as its system timer would.
    void Tick()
    {
        ASSERT_EQ(open.size(), 1u);
        open.front()->pacer.Tick();
    }
};

// Runs the loop until a timer of its own has ticked `n` times: by then the
// loop has had as many chances to deliver any other timer's tick.
void SpinTicks(int n)
{
    TTimer reference(nullptr);
    reference.SetInterval(1);
    int ticks = 0;
    reference.SetOnTimer([&](TObject*) { ++ticks; });
    EXPECT_TRUE(WaitUntil([&] { return ticks >= n; }));
}

}  // namespace

TEST(Timer, ArmedOnlyWithHandlerEnabledAndInterval)
{
    HandSources sources;
    TTimer timer(nullptr);
    EXPECT_TRUE(sources.open.empty()) << "no handler yet";
    int ticks = 0;
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    ASSERT_EQ(sources.asked, std::vector<unsigned>{1000}) << "armed at once, with the interval of 1000 ms";
    timer.SetInterval(1);
    ASSERT_EQ(sources.open.size(), 1u);
    EXPECT_EQ(sources.open.front()->interval, 1u);
    sources.Tick();
    EXPECT_EQ(ticks, 1);

    timer.SetEnabled(false);
    EXPECT_TRUE(sources.open.empty());
    timer.SetEnabled(true);
    EXPECT_EQ(sources.open.size(), 1u);
    timer.SetInterval(0);
    EXPECT_TRUE(sources.open.empty());
    timer.SetInterval(1);
    timer.SetOnTimer(nullptr);
    EXPECT_TRUE(sources.open.empty());
    EXPECT_EQ(ticks, 1);
}

// A refusal is the timer's "Not enough timers available"; the handler stays.
TEST(Timer, ARefusedSourceRaises)
{
    HandSources sources;
    sources.refuse = true;
    TTimer timer(nullptr);
    timer.SetInterval(7);
    try {
        timer.SetOnTimer([](TObject*) {});
        ADD_FAILURE() << "a refused source raised nothing";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_EQ(sources.asked, std::vector<unsigned>{7});
    EXPECT_TRUE(timer.OnTimer());
}

// Ticks come one at a time: a tick that opens a box, whose loop delivers
// ticks, is not entered again; and a handler may stop its own timer.
TEST(Timer, OneTickAtATimeAndATickMayStopItsTimer)
{
    HandSources sources;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int depth = 0, deepest = 0, ticks = 0;
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1)
            for (int i = 0; i < 5; ++i)
                sources.Tick();  // as the box's loop would
        if (ticks == 3)
            timer.SetEnabled(false);
        --depth;
    });
    sources.Tick();
    EXPECT_EQ(ticks, 1) << "the ticks inside the first were dropped";
    EXPECT_EQ(deepest, 1);
    sources.Tick();
    sources.Tick();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(sources.open.empty()) << "the third tick stopped its timer";
}

// Ticks that change no pixel slow the source down to the idle pace, drawing
// over their own line included; a changed pixel anywhere brings back the
// interval at once; asking for the canvas, reading its pixels or drawing
// that changes nothing does not; an interval no finer than the idle pace
// is left alone.
TEST(TimerSource, PacedDownWhileItsTicksDrawNothing)
{
    HandSources sources;
    TImage image(nullptr);
    image.SetBounds(0, 0, 8, 8);
    TCanvas& canvas = *image.Canvas();
    enum class Draw { Nothing, NewPixels, OverItsOwnLine } draw = Draw::Nothing;
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        switch (draw) {
        case Draw::Nothing: (void)image.Canvas()->Pixel(1, 1); break;
        case Draw::NewPixels:  // a pixel that changes colour with every tick
            canvas.Pen.Color = ticks % 2 ? clBlack : clRed;
            canvas.MoveTo(0, 3);
            canvas.LineTo(1, 3);
            break;
        case Draw::OverItsOwnLine:  // as a finished curve goes on being drawn
            canvas.Pen.Color = clBlack;
            canvas.MoveTo(0, 5);
            canvas.LineTo(7, 5);
            break;
        }
    });
    constexpr unsigned quiet = TimerSource::QuietTicksBeforeIdle, idle = TimerSource::IdlePaceMs;
    const auto pace = [&] { return sources.open.front()->Pace(); };

    for (unsigned i = 1; i < quiet; ++i)
        sources.Tick();
    EXPECT_EQ(pace(), 1u) << "one quiet tick short";
    sources.Tick();
    EXPECT_EQ(pace(), idle);

    draw = Draw::NewPixels;
    sources.Tick();
    EXPECT_EQ(pace(), 1u) << "a tick that draws";
    for (unsigned i = 0; i < 2 * quiet; ++i)
        sources.Tick();
    EXPECT_EQ(pace(), 1u) << "ticks that draw keep the interval";

    draw = Draw::OverItsOwnLine;  // the first tick draws it, and is seen at the next
    for (unsigned i = 0; i <= quiet + 1; ++i)
        sources.Tick();
    EXPECT_EQ(pace(), idle) << "ticks that change no pixel";

    // operations outside any tick: only a pixel that changes wakes the source
    draw = Draw::Nothing;
    const struct {
        const char* what;
        std::function<void()> operation;
        bool wakes;
    } operations[] = {
        {"a move", [&] { canvas.MoveTo(2, 2); }, false},
        {"a zero-length line", [&] { canvas.LineTo(2, 2); }, false},
        {"a fill in the colour the pixels have",
         [&] {
             canvas.FillRect({7, 7, 8, 8});
         },
         false},
        {"a fill in a new colour",
         [&] {
             canvas.Brush.Color = clRed;
             canvas.FillRect({0, 0, 1, 1});
         },
         true},
    };
    for (const auto& [what, operation, wakes] : operations) {
        SCOPED_TRACE(what);
        for (unsigned i = 0; i <= quiet; ++i)
            sources.Tick();
        EXPECT_EQ(pace(), idle);
        operation();
        EXPECT_EQ(pace(), wakes ? 1u : idle);
    }

    timer.SetInterval(idle + 1);
    for (unsigned i = 0; i <= 2 * quiet; ++i)
        sources.Tick();
    EXPECT_EQ(pace(), idle + 1);
}

// A source that wakes late delivers the ticks it owes one after another, up
// to its backlog: a frame's worth for the page, which wakes once a frame;
// none for a source that ticks once however late it comes. What is owed from
// longer ago, as after a stall, is not made up, and no tick comes before its
// whole interval has passed.
TEST(TimerSource, LateTicksAreOwedOnlyUpToTheBacklog)
{
    // The ticks a source delivers when it wakes at `now`: all that fell due.
    const auto wake = [](double& due, double pace, double now, double backlog) {
        int ticks = 0;
        while (due <= now) {
            due = NextDue(due, pace, now, backlog);
            ++ticks;
        }
        return ticks;
    };
    const struct {
        const char* what;
        double pace, backlog, late;
        int ticks;
        double nextDue;  // after the wake at 1000 + late
    } rows[] = {
        {"on time", 1, 17, 0, 1, 1001},
        {"a frame late: the frame's ticks", 1, 17, 16, 17, 1017},
        {"a second late: a frame's ticks only", 1, 17, 1000, 18, 2001},
        {"a late tick without a backlog comes once", 1, 0, 16, 1, 1017},
        {"at the idle pace, two paces late", 16, 0, 32, 1, 1048},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        double due = 1000;
        EXPECT_EQ(wake(due, row.pace, 1000 + row.late, row.backlog), row.ticks);
        EXPECT_EQ(due, row.nextDue);
    }

    // Woken every 16.7 ms for ten seconds at a 1 ms pace: every whole
    // millisecond ticks, and never one ahead of the clock.
    double due = 1, now = 0;
    int ticks = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        now = frame * 1000.0 / 60;
        ticks += wake(due, 1, now, 17);
        ASSERT_LE(ticks, int(now)) << "frame " << frame;
    }
    EXPECT_EQ(ticks, 10000);
}

// The toolkit's own source, which the factory put back gives again: it
// ticks on the thread that runs the loop, only while its timer is armed, and
// not after the tick that disables it.
TEST(Timer, TheSystemSourceTicksOnlyWhileArmed)
{
    int asked = 0;
    TimerSourceFactory before = SetTimerSourceFactory([&](unsigned, std::function<void()>, Pacing*) {
        ++asked;
        return std::unique_ptr<TimerSource>();
    });
    {
        TTimer refused(nullptr);
        refused.SetInterval(1);
        EXPECT_THROW(refused.SetOnTimer([](TObject*) {}), EOutOfResources);
    }
    SetTimerSourceFactory(std::move(before));

    const std::thread::id loopThread = std::this_thread::get_id();
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetEnabled(false);
    int ticks = 0;
    bool onLoopThread = true;
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
        ++ticks;
    });
    SpinTicks(20);
    EXPECT_EQ(ticks, 0) << "disabled";

    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 10; }));
    EXPECT_TRUE(onLoopThread);

    timer.SetInterval(0);
    const int stopped = ticks;
    SpinTicks(20);
    EXPECT_EQ(ticks, stopped) << "an interval of 0";

    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    });
    timer.SetInterval(1);
    ASSERT_TRUE(WaitUntil([&] { return ticks > stopped; }));
    SpinTicks(20);
    EXPECT_EQ(ticks, stopped + 1) << "the tick that disabled its timer was its last";
    EXPECT_EQ(asked, 1) << "the factory put back is not asked again";
}

// The toolkit's own source: its ticks go on while a box is open.
TEST(Timer, TheSystemSourceTicksInsideABox)
{
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    ASSERT_TRUE(WaitUntil([&] { return ticks > 0; }));
    int atOpen = -1;
    bool ticked = false;
    {
        const ExpectedBox answer(BoxKey::Enter, nullptr, [&] {
            atOpen = ticks;
            ticked = WaitUntil([&] { return ticks > atOpen + 5; });
        });
        ShowMessage(u"waiting");
    }
    EXPECT_GE(atOpen, 1);
    EXPECT_TRUE(ticked);
}
