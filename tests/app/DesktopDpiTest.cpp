// The window on a desktop whose DPI is not 96. Run once per desktop set-up
// (QT_FONT_DPI, QT_ENABLE_HIGHDPI_SCALING): where Qt scales the window by a
// device pixel ratio the layout keeps its 96-dpi figures; where it does not,
// every position, size and font height is scaled by logical DPI / 96 and the
// window's own size stays.
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "app/FormFixture.h"
#include "qt/QtAccess.h"

namespace {

int Scale(int length, int ppi) { return int(std::lround(length * ppi / 96.0)); }

// The layout at 96 dpi scaled by its edges: controls that meet still meet.
QRect Scale(const QRect& r, int ppi)
{
    const int left = Scale(r.left(), ppi), top = Scale(r.top(), ppi);
    return QRect(left, top, Scale(r.left() + r.width(), ppi) - left, Scale(r.top() + r.height(), ppi) - top);
}

TEST_F(MainWindow, LaidOutForTheDesktopsDpi)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool qtScales = screen->devicePixelRatio() != 1.0;
    const int ppi = qtScales ? 96 : qRound(screen->logicalDotsPerInchY());
    // The set-up this run was started for.
    if (const QByteArray expected = qgetenv("EXPECTED_PIXELS_PER_INCH"); !expected.isEmpty()) {
        ASSERT_EQ(ppi, expected.toInt()) << "device pixel ratio " << screen->devicePixelRatio();
    }
    EXPECT_EQ(Form1->PixelsPerInch(), ppi);

    TForm1& f = *Form1;
    const struct {
        TControl* control;
        QRect bounds;  // at 96 dpi; a label's size comes from its text
        int fontPixels;
    } rows[] = {
        {f.Image1, {432, 40, 545, 577}, 11}, {f.Label2, {8, 9, -1, -1}, 16},
        {f.Label3, {160, 64, -1, -1}, 19},   {f.Label5, {160, 104, -1, -1}, 19},
        {f.Label6, {16, 424, -1, -1}, 11},   {f.GroupBox1, {40, 216, 353, 193}, 16},
        {f.Label1, {24, 32, -1, -1}, 13},    {f.Label4, {24, 80, -1, -1}, 16},
        {f.Edit1, {272, 32, 57, 28}, 16},    {f.Button1, {256, 144, 75, 25}, 16},
        {f.Button3, {24, 144, 129, 25}, 16}, {f.Edit2, {272, 78, 57, 28}, 16},
        {f.Button2, {296, 456, 97, 33}, 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control->Name);
        const QWidget* w = QtWidget(row.control);
        EXPECT_EQ(w->font().pixelSize(), Scale(row.fontPixels, ppi));
        if (auto* label = dynamic_cast<TLabel*>(row.control)) {
            EXPECT_EQ(w->pos(), Scale(row.bounds, ppi).topLeft());
            const auto* l = static_cast<const QLabel*>(w);
            EXPECT_GE(w->width(), l->fontMetrics().horizontalAdvance(l->text()));
            EXPECT_LE(label->Left() + label->Width(), label->RoomRight());
            for (const TControl* other : label->Parent()->Controls()) {
                if (other != label) {
                    EXPECT_FALSE(w->geometry().intersects(QtWidget(other)->geometry())) << "overlaps " << other->Name;
                }
            }
        } else {
            EXPECT_EQ(w->geometry(), Scale(row.bounds, ppi));
        }
    }

    // The window keeps its size, and scrolls where the controls outgrow it.
    StopTimer();
    Show();
    EXPECT_EQ(QtWidget(Form1)->size(), QSize(987, 643));
    const QRect image = QtWidget(Form1->Image1)->geometry();
    QApplication::processEvents();
    EXPECT_EQ(ScrollArea()->horizontalScrollBar()->isVisible(), image.right() + 1 > 987);
    EXPECT_EQ(ScrollArea()->verticalScrollBar()->isVisible(), image.bottom() + 1 > 643);

    // The bitmap is the control's size, and the axes cross at its centre.
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    Click(Form1->Button1);
    ASSERT_TRUE(Form1->Image1->HasPicture());
    EXPECT_EQ(QtImage(*Form1->Image1->Bitmap()).size(), image.size());
    const int w = image.width(), h = image.height();
    EXPECT_TRUE(Yellow(10, h / 2));
    EXPECT_TRUE(Yellow(w - 11, h / 2));
    EXPECT_FALSE(Yellow(w - 10, h / 2));
    EXPECT_TRUE(Yellow(w / 2, 10));
    EXPECT_TRUE(Yellow(w / 2, h - 1));
    EXPECT_FALSE(Yellow(w / 2, 9));
}

}  // namespace
