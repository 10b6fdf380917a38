// The Qt toolkit's own timer source, a kernel timer, at its real cadence:
// never ahead of the clock, late ticks not made up, and armed at the pace.
// The timer's rules are the contract suite's.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/TApplication.h"
#include "platform/TImage.h"
#include "platform/TTimer.h"
#include "platform/TimerSource.h"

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

// The kernel timer behind the timer is armed at the pace the common rule
// gives: Pace() reads what it is really armed with, and while it idles no
// more ticks come than idle intervals pass; a change re-arms it at the
// interval at once. Which ticks and changes count, and every rule of the
// timer itself, are the contract suite's (tests/contract/TimerTest.cpp).
TEST(TimerSource, TheKernelTimerIsArmedAtThePace)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 8, 8);
    TCanvas& canvas = *image.Canvas();
    int ticks = 0;
    std::unique_ptr<TimerSource> source = OpenTimerSource(
        1, [&] { ++ticks; }, &Application->DrawingPacing());
    ASSERT_TRUE(source);
    constexpr unsigned quiet = TimerSource::QuietTicksBeforeIdle, idle = TimerSource::IdlePaceMs;

    EXPECT_EQ(source->Pace(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= int(quiet); }, 30000));
    EXPECT_EQ(source->Pace(), idle);
    const int from = ticks;
    QElapsedTimer clock;
    clock.start();
    SpinTicks(100);
    EXPECT_LE(ticks - from, clock.elapsed() / idle + 1);

    canvas.Brush.Color = clRed;
    canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(source->Pace(), 1u) << "a fill in a new colour";
}
