#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <chrono>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TImage.h"
#include "platform/TTimer.h"
#include "platform/TimerSource.h"
#include "rtl/SysUtils.h"

namespace {

// Puts the given factory in place for one test and the one before back after.
class FactoryInPlace {
public:
    explicit FactoryInPlace(TimerSourceFactory factory) : before_(SetTimerSourceFactory(std::move(factory))) {}
    ~FactoryInPlace() { SetTimerSourceFactory(std::move(before_)); }

private:
    TimerSourceFactory before_;
};

}  // namespace

// Over any measured stretch of N intervals at most N + 1 ticks arrive: the
// source never runs ahead of the clock. (How close it comes to N is a
// benchmark question, not a test.)
TEST(Timer, NeverTicksMoreOftenThanRequested)
{
    for (const unsigned interval : {1u, 4u}) {
        SCOPED_TRACE(interval);
        TTimer timer(nullptr);
        timer.SetInterval(interval);
        int ticks = 0;
        QElapsedTimer clock;
        timer.SetOnTimer([&](TObject*) {
            if (ticks++ == 0)
                clock.start();
        });
        ASSERT_TRUE(WaitUntil([&] { return ticks > 30; }, 30000));
        const int counted = ticks - 1;  // after the first tick
        const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
        EXPECT_LE(counted, elapsedUs / (1000 * qint64(interval)) + 1);
    }
}

// A loop held up for 20 intervals gets one late tick for all of them, not a
// burst that makes up the ones it missed. From the moment the loop is free
// again, a stretch of L ms holds at most L / interval + 2 ticks: the late one,
// and one for each interval that can end within the stretch. A source that
// made the missed ticks up would bring about twenty at once.
TEST(Timer, LateTicksAreNotMadeUp)
{
    for (const unsigned interval : {1u, 4u}) {
        SCOPED_TRACE(interval);
        TTimer timer(nullptr);
        timer.SetInterval(interval);
        QElapsedTimer clock;
        clock.start();
        qint64 freed = -1;  // ns on the clock: the held-up tick has returned
        std::vector<qint64> later;  // ns on the clock of each tick after it
        int ticks = 0;
        timer.SetOnTimer([&](TObject*) {
            if (freed >= 0) {
                later.push_back(clock.nsecsElapsed());
            } else if (++ticks == 5) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20 * interval));
                freed = clock.nsecsElapsed();
            }
        });
        ASSERT_TRUE(WaitUntil([&] { return later.size() >= 10; }, 30000));
        const qint64 intervalNs = qint64(interval) * 1000000;
        for (std::size_t i = 0; i < later.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "tick " << i + 1 << " after the hold-up, " << (later[i] - freed) / 1000 << " us after it");
            EXPECT_LE(qint64(i + 1), (later[i] - freed) / intervalNs + 2);
        }
    }
}

TEST(Timer, ArmedOnlyWithHandlerEnabledAndInterval)
{
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetEnabled(false);
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    SpinTicks(20);
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return ticks > 0; }, 10000));

    timer.SetInterval(0);
    const int stopped = ticks;
    SpinTicks(20);
    EXPECT_EQ(ticks, stopped);
}

// The source comes from the layer's factory: a refusal there is the timer's
// "Not enough timers available", and an empty factory is the system's again.
TEST(Timer, SourceComesFromTheFactory)
{
    unsigned askedFor = 0;
    {
        const FactoryInPlace refusing([&](unsigned interval, std::function<void()>, Pacing*) {
            askedFor = interval;
            return std::unique_ptr<TimerSource>();
        });
        TTimer timer(nullptr);
        timer.SetInterval(7);
        try {
            timer.SetOnTimer([](TObject*) {});
            ADD_FAILURE() << "a refused source raised nothing";
        } catch (const EOutOfResources& error) {
            EXPECT_STREQ(error.what(), "Not enough timers available");
        }
        EXPECT_EQ(askedFor, 7u);
    }
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    EXPECT_TRUE(WaitUntil([&] { return ticks > 0; }, 10000));
    EXPECT_EQ(askedFor, 7u);  // the refusing factory was not asked again
}

// A modal box runs its own loop, and the ticks go on inside it.
TEST(Timer, TicksContinueWhileAModalBoxIsOpen)
{
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    int atOpen = -1, atClose = -1;
    const auto answer = AnswerNextBox([&](QMessageBox& box) {
        atOpen = ticks;
        WaitUntil([&] { return ticks > atOpen + 5; }, 10000);
        atClose = ticks;
        PressKey(box, Qt::Key_Return);
    });
    ShowMessage(u"waiting");
    EXPECT_GT(atClose, atOpen + 5);
}

// Ticks come one at a time: a tick that spins an event loop of its own
// (as an error box would) is not entered again.
TEST(Timer, ATickIsNeverEnteredTwice)
{
    int depth = 0, deepest = 0, ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1)
            SpinTicks(30);
        --depth;
    });
    EXPECT_TRUE(WaitUntil([&] { return ticks > 3; }, 10000));
    EXPECT_EQ(deepest, 1);
}

// A handler may stop its own timer; that tick is its last.
TEST(Timer, ATickMayStopItsOwnTimer)
{
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    });
    ASSERT_TRUE(WaitUntil([&] { return ticks > 0; }, 10000));
    SpinTicks(20);
    EXPECT_EQ(ticks, 1);
}

// The source behind the timer: ticks that change no pixel slow it down to
// the idle pace, drawing over their own line included; a tick that changes
// a pixel, or a change anywhere else, brings back the interval at once, and
// ticks that change pixels keep it. Asking for the canvas, reading its
// pixels or drawing that changes nothing does not. Pace() reads what the
// underlying timer is really armed with.
TEST(TimerSource, PacedDownWhileItsTicksDrawNothing)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 8, 8);
    TCanvas& canvas = *image.Canvas();
    int ticks = 0;
    enum class Draw { Nothing, NewPixels, OverItsOwnLine } draw = Draw::Nothing;
    const auto tick = [&] {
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
    };
    std::unique_ptr<TimerSource> source = OpenTimerSource(1, tick, &Application->DrawingPacing());
    ASSERT_TRUE(source);
    const auto ticksMore = [&](unsigned n) {
        const int from = ticks;
        return WaitUntil([&] { return ticks >= from + int(n); }, 30000);
    };
    constexpr unsigned quiet = TimerSource::QuietTicksBeforeIdle, idle = TimerSource::IdlePaceMs;

    EXPECT_EQ(source->Pace(), 1u);
    ASSERT_TRUE(ticksMore(quiet));
    EXPECT_EQ(source->Pace(), idle);
    // no more ticks than idle intervals while it idles
    int from = ticks;
    QElapsedTimer clock;
    clock.start();
    SpinTicks(100);
    EXPECT_LE(ticks - from, clock.elapsed() / idle + 1);

    draw = Draw::NewPixels;  // a tick that draws
    ASSERT_TRUE(ticksMore(1));
    EXPECT_EQ(source->Pace(), 1u);
    ASSERT_TRUE(ticksMore(2 * quiet));
    EXPECT_EQ(source->Pace(), 1u);

    draw = Draw::OverItsOwnLine;  // the first tick draws it, and is seen at the next
    ASSERT_TRUE(ticksMore(quiet + 2));
    EXPECT_EQ(source->Pace(), idle) << "ticks that change no pixel";

    // A change outside any tick re-arms the kernel timer at once; which
    // operations count as a change is the common rule's, checked on every
    // toolkit in the contract suite.
    draw = Draw::Nothing;
    canvas.MoveTo(2, 2);
    EXPECT_EQ(source->Pace(), idle) << "a move changes nothing";
    canvas.Brush.Color = clRed;
    canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(source->Pace(), 1u) << "a fill in a new colour";

    // That an interval no finer than the idle pace is left alone is the
    // common rule's, checked by hand in the contract suite: here it would
    // take 1,001 ticks of 17 ms.
}
