// The window on a screen smaller than its 995 x 670 frame. Run once per
// screen (a configuration file of the offscreen platform): the frame stays
// within the screen's work area, at the desktop's centre on an axis where it
// fits and cut to the work area on one where it does not, and the client
// scrolls, so that every control can be brought into sight.
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/FormFixture.h"
#include "qt/QtAccess.h"

TEST_F(MainWindow, StaysWithinTheWorkAreaAndScrolls)
{
    Show();
    const QWidget* window = QtWidget(Form1);
    const QRect work = window->screen()->availableGeometry();
    const QRect desktop = window->screen()->virtualGeometry();
    const QRect frame = window->frameGeometry();
    ASSERT_TRUE(work.width() < 995 || work.height() < 670) << "a screen the window does not fit on";
    EXPECT_TRUE(work.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    const struct {
        const char* axis;
        int start, length, workStart, workLength, desktopStart, desktopLength, designed;
    } axes[] = {
        {"across", frame.left(), frame.width(), work.left(), work.width(), desktop.left(), desktop.width(), 995},
        {"down", frame.top(), frame.height(), work.top(), work.height(), desktop.top(), desktop.height(), 670},
    };
    for (const auto& a : axes) {
        SCOPED_TRACE(a.axis);
        if (a.designed <= a.workLength) {
            EXPECT_EQ(a.start, a.desktopStart + (a.desktopLength - a.designed) / 2);
        } else {
            EXPECT_EQ(a.start, a.workStart);
            EXPECT_EQ(a.length, a.workLength);
        }
    }

    // Scrolled to its ends, the client shows the whole extent of the controls.
    QScrollArea* scroll = ScrollArea();
    EXPECT_GE(scroll->horizontalScrollBar()->maximum() + scroll->viewport()->width(), 977);
    EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), 617);

    // Tab brings each control it stops at into sight.
    for (int step = 0; step < 5; ++step) {
        PressKey(Qt::Key_Tab);
        const QWidget* focus = QApplication::focusWidget();
        SCOPED_TRACE(Focused());
        ASSERT_NE(focus, nullptr);
        const QRect seen(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(seen));
    }
}
