#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>

#include "TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TTimer.h"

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
        ASSERT_TRUE(WaitUntil([&] { return ticks > 0; }, 1000));
        Spin(150);
        const int counted = ticks - 1;  // after the first tick
        const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
        EXPECT_GT(counted, 0);
        EXPECT_LE(counted, elapsedUs / (1000 * qint64(interval)) + 1);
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
    QTest::qWait(20);
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return ticks > 0; }, 1000));

    timer.SetInterval(0);
    const int stopped = ticks;
    QTest::qWait(20);
    EXPECT_EQ(ticks, stopped);
}

// A modal box runs its own loop, and the ticks go on inside it.
TEST(Timer, TicksContinueWhileAModalBoxIsOpen)
{
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    int atOpen = -1, atClose = -1;
    AnswerNextBox([&](QMessageBox& box) {
        atOpen = ticks;
        Spin(60);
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
            QTest::qWait(30);
        --depth;
    });
    EXPECT_TRUE(WaitUntil([&] { return ticks > 3; }, 1000));
    EXPECT_EQ(deepest, 1);
}
