// The image control on Qt: its bitmap on the screen, and how it paces its
// repaints: what reaches the screen at once and what waits for the end of a
// display frame. Every step is observed as a state (a paint event
// delivered, the frame timer running), never as a time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "qt/QtAccess.h"

namespace {

// Delivers what is posted (repaint requests among it) but runs no timer, so
// nothing a frame timer would release can reach the screen here.
void DeliverPosted() { QCoreApplication::sendPostedEvents(); }

// A shown form with a 545 x 577 image on it, its bitmap created and painted,
// and no repaint pending.
class ImageOnForm : public testing::Test {
protected:
    TForm form{nullptr};
    TImage* image = new TImage(&form);
    TCanvas* canvas = nullptr;
    QTimer* frame = nullptr;
    PaintSpy spy;

    ImageOnForm()
    {
        form.SetClientSize(600, 600);
        image->SetBounds(0, 0, 545, 577);
        image->SetParent(&form);
        form.Show();
        canvas = image->Canvas();
        canvas->Pen.Width = 2;
        frame = QtWidget(image)->findChild<QTimer*>(QStringLiteral("repaintFrame"));
        PaintSpy first;
        QtWidget(image)->installEventFilter(&first);
        WaitUntil([&] { return first.Covered(QRect(0, 0, 545, 577)); }, 5000);
        QtWidget(image)->removeEventFilter(&first);
        QtWidget(image)->installEventFilter(&spy);
    }

    // A 2-pixel segment from (x, y) to (x + 5, y + 3), and a rectangle
    // around it. Its start point is always painted.
    QRect Segment(int x, int y)
    {
        canvas->MoveTo(x, y);
        canvas->LineTo(x + 5, y + 3);
        return QRect(x - 1, y - 1, 7, 5);
    }

    static QRect Start(const QRect& segment) { return QRect(segment.x() + 1, segment.y() + 1, 1, 1); }
};

}  // namespace

// The first change goes to the screen with the next pass of the event loop;
// the ones after it within the frame are gathered until the frame ends; a
// frame that gathered nothing ends the pacing, and the next change is again
// painted at once. The contract suite checks the first two on every
// toolkit; the end of the pacing needs the frame timer's state, which only
// this toolkit shows.
TEST_F(ImageOnForm, FirstChangeAfterAQuietFrameIsPaintedAtOnceTheRestAtTheFrameEnd)
{
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->isActive());

    for (const int round : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        spy.rects.clear();
        const QRect first = Segment(100, 100 * round);
        DeliverPosted();
        EXPECT_TRUE(spy.Covered(Start(first)));
        EXPECT_TRUE(frame->isActive());

        const QRect second = Segment(300, 100 * round);
        const QRect third = Segment(400, 100 * round);
        DeliverPosted();
        EXPECT_FALSE(spy.Touched(second));
        EXPECT_FALSE(spy.Touched(third));

        ASSERT_TRUE(WaitUntil([&] { return spy.Covered(Start(second)) && spy.Covered(Start(third)); }, 5000));
        ASSERT_TRUE(WaitUntil([&] { return !frame->isActive(); }, 5000));
    }
}

// "Nové zadání" clears the bitmap and hides the image in the middle of the
// drawing: both reach the screen without waiting for the frame.
TEST_F(ImageOnForm, ClearingAndHidingDuringAFrameReachTheScreenAtOnce)
{
    Segment(100, 100);
    DeliverPosted();
    ASSERT_TRUE(frame->isActive());

    canvas->Brush.Color = clWhite;
    canvas->FillRect({0, 0, 545, 577});
    image->Refresh();
    EXPECT_TRUE(spy.Covered(QRect(0, 0, 545, 577)));
    EXPECT_EQ(QtImage(*image->Bitmap()).pixel(102, 101), qRgb(255, 255, 255));

    // Whatever shows through once the image is gone repaints its part: the
    // widgets behind it, in the window's coordinates.
    QWidget* window = QtWidget(image)->window();
    const QRect area(QtWidget(image)->mapTo(window, QPoint(0, 0)), QSize(545, 577));
    std::vector<std::pair<QWidget*, std::unique_ptr<PaintSpy>>> behind;
    for (QWidget* w = QtWidget(image)->parentWidget(); w; w = w->parentWidget()) {
        behind.emplace_back(w, std::make_unique<PaintSpy>());
        w->installEventFilter(behind.back().second.get());
    }
    image->SetVisible(false);
    DeliverPosted();
    EXPECT_FALSE(QtWidget(image)->isVisible());
    QRegion repainted;
    for (const auto& [w, watcher] : behind)
        for (const QRect& r : watcher->rects)
            repainted += QRect(w->mapTo(window, r.topLeft()), r.size());
    EXPECT_TRUE((QRegion(area) - repainted).isEmpty());
}

// Until the image has a bitmap its parent's background shows through; then
// the bitmap is painted as it is.
TEST(Image, ShowsParentBackgroundUntilItHasABitmapThenCopiesIt)
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(palette);
    parent.resize(60, 60);
    TImage image(nullptr);
    image.SetBounds(10, 10, 40, 40);
    QtWidget(image)->setParent(&parent);
    QtWidget(image)->show();

    EXPECT_EQ(parent.grab().toImage().pixel(30, 30), qRgb(10, 20, 30));
    TCanvas* canvas = image.Canvas();
    canvas->MoveTo(0, 20);
    canvas->LineTo(40, 20);
    const QImage shown = parent.grab().toImage();
    EXPECT_EQ(shown.pixel(30, 25), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(30, 30), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(5, 5), qRgb(10, 20, 30));
}

TEST(Image, DrawingRepaintsOnlyTheDirtyRectangle)
{
    QWidget parent;
    parent.resize(600, 600);
    TImage image(nullptr);
    image.SetBounds(0, 0, 545, 577);
    QtWidget(image)->setParent(&parent);
    parent.show();
    TCanvas* canvas = image.Canvas();
    QApplication::processEvents();

    PaintSpy spy;
    QtWidget(image)->installEventFilter(&spy);
    canvas->Pen.Width = 2;
    canvas->MoveTo(100, 100);
    canvas->LineTo(105, 103);
    canvas->MoveTo(300, 300);
    canvas->LineTo(300, 300);  // zero length: nothing to repaint
    WaitUntil([&] { return !spy.rects.empty(); }, 10000);
    ASSERT_FALSE(spy.rects.empty());
    QRect all;
    for (const QRect& r : spy.rects)
        all |= r;
    EXPECT_TRUE(QRect(99, 99, 7, 6).contains(all))
        << all.x() << "," << all.y() << " " << all.width() << "x" << all.height();
}
