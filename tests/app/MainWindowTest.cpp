/*
 * Checks the main window as it is built and as a user meets it: layout, placement, tab order,
 * keys, scroll bars, painting and the timer. The fixture gives each test a new window and a reset
 * Plot, so nothing carries over between them except what belongs to the process. Tests that need
 * focus or a real size call Show() first, since activation puts the focus in Edit1 and sets
 * Plot.t. Where the tracer could draw over what is examined, StopTimer() comes before Show().
 */
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "app/FormFixture.h"
#include "qt/LineEdit.h"
#include "qt/QtAccess.h"

TEST_F(MainWindow, EveryControlAsLaidOut)
{
    // Positions count from the parent's corner, as QWidget::pos() does: Edit1 at (272, 32) in
    // GroupBox1 at (40, 216) lies at (312, 248) in the client.
    struct Row {
        TControl* control;
        TWinControl* parent;
        int left, top, width, height;  // width and height of a label come from its text
        const char* text;
        int fontPixels;
        QColor color;
    };
    TForm1& f = *Form1;
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    const QColor red(255, 0, 0);
    const Row rows[] = {
        {f.Image1, &f, 432, 40, 545, 577, "", 11, text},
        {f.Label2, &f, 8, 9, -1, -1, "Rovnice smyčky Bernoulliovy lemniskáty jsou dány parametricky", 16, text},
        {f.Label3, &f, 160, 64, -1, -1, "x = at(1 + t^2)/(1 + t^4),", 19, text},
        {f.Label5, &f, 160, 104, -1, -1, "y = at(1 - t^2)/(1 + t^4)", 19, text},
        {f.Label6, &f, 16, 424, -1, -1,
         "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.", 11, text},
        {f.GroupBox1, &f, 40, 216, 353, 193, "Pohyb po Bernoulliově lemniskátě", 16, text},
        {f.Label1, f.GroupBox1, 24, 32, -1, -1, "Zadejte horní hodnotu parametru  t [30] ", 13, red},
        {f.Label4, f.GroupBox1, 24, 80, -1, -1, "Zadejte a [200]", 16, text},
        {f.Edit1, f.GroupBox1, 272, 32, 57, 28, "", 16, text},
        {f.Button1, f.GroupBox1, 256, 144, 75, 25, "OK", 16, text},
        {f.Button3, f.GroupBox1, 24, 144, 129, 25, "Nové zadání", 16, text},
        {f.Edit2, f.GroupBox1, 272, 78, 57, 28, "", 16, text},
        {f.Button2, &f, 296, 456, 97, 33, "Konec", 16, text},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->Name);
        const QWidget* w = QtWidget(row.control);
        EXPECT_EQ(row.control->Parent(), row.parent);
        // Controls placed on the form are Qt children of the scroll area's inner widget, while
        // Parent() still names the form, so the two parents are checked separately.
        EXPECT_EQ(w->parentWidget(), row.parent == &f ? ScrollArea()->widget() : QtWidget(row.parent));
        EXPECT_EQ(w->pos(), QPoint(row.left, row.top));
        if (row.width >= 0) {
            EXPECT_EQ(w->size(), QSize(row.width, row.height));
        } else {  // a label sizes itself to show its whole text on one line
            EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(static_cast<const QLabel*>(w)->text()));
            EXPECT_GE(w->height(), w->fontMetrics().height());
        }
        QString shown;
        if (auto* l = qobject_cast<const QLabel*>(w))
            shown = l->text();
        if (auto* g = qobject_cast<const QGroupBox*>(w))
            shown = g->title();
        if (auto* e = dynamic_cast<const LineEdit*>(w))
            shown = e->text();
        if (auto* b = qobject_cast<const QPushButton*>(w))
            shown = b->text();
        EXPECT_EQ(shown, QString::fromUtf8(row.text));
        EXPECT_EQ(w->font().pixelSize(), row.fontPixels);
        EXPECT_EQ(w->palette().color(QPalette::WindowText), row.color);
        // The window is not shown in this test, so isVisible() would be false throughout;
        // isVisibleTo() tells whether the control would appear once the form does.
        EXPECT_TRUE(w->isVisibleTo(QtWidget(Form1)));
    }
    EXPECT_EQ(Form1->Caption(), u"Bernoulliova lemniskáta");
    EXPECT_EQ(QtWidget(Form1)->windowIconText(), "lemniskata");  // the title, for a taskbar
    EXPECT_EQ(Form1->Timer1->Interval(), 1u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_FALSE(Form1->Image1->HasPicture());
    EXPECT_FALSE(QtWidget(Form1)->windowIcon().isNull());
    // In a Qt dialog a default or auto-default button takes an Enter pressed in another field;
    // with both off, Enter in an edit stays there.
    for (TButton* b : {f.Button1, f.Button2, f.Button3}) {
        auto* button = static_cast<QPushButton*>(QtWidget(b));
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << b->Name;
    }
}

TEST_F(MainWindow, PlacedAtTheDesktopCentre)
{
    // The virtual geometry spans all screens of the desktop. The window's outer size is 995 by
    // 670, and an offset below zero becomes 0: a desktop of 800 by 800 gives (800 - 995) / 2 =
    // -97, so x is 0, and (800 - 670) / 2 = 65 for y.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint expected(desktop.x() + std::max((desktop.width() - 995) / 2, 0),
                          desktop.y() + std::max((desktop.height() - 670) / 2, 0));
    Show();
    EXPECT_EQ(QtWidget(Form1)->frameGeometry().topLeft(), expected);
    // The client must hold the far corner of Image1: 432 + 545 = 977 and 40 + 577 = 617.
    EXPECT_GE(Form1->ClientWidth(), 977);
    EXPECT_GE(Form1->ClientHeight(), 617);
}

TEST_F(MainWindow, TabCycleForwardsAndBackwards)
{
    Show();
    ASSERT_EQ(Focused(), "Edit1");
    const char* forwards[] = {"Button1", "Button3", "Edit2", "Button2", "Edit1"};
    for (const char* name : forwards) {
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(Focused(), name);
    }
    // Starts from Edit1, where the forward round ended, and walks the same ring in reverse.
    const char* backwards[] = {"Button2", "Edit2", "Button3", "Button1", "Edit1"};
    for (const char* name : backwards) {
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), name);
    }
}

TEST_F(MainWindow, EnterInAnEditPressesNothingEnterAndSpaceOnAButtonPressIt)
{
    StopTimer();
    Show();
    // Valid values, so that a stray press of "OK" would show itself by creating the picture and
    // storing tUpper.
    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    for (TEdit* edit : {Form1->Edit1, Form1->Edit2}) {
        edit->SetFocus();
        PressKey(Qt::Key_Return);
        PressKey(Qt::Key_Enter);
        PressKey(Qt::Key_Escape);
    }
    QApplication::processEvents();
    EXPECT_FALSE(Form1->Image1->HasPicture());
    EXPECT_EQ(Plot.tUpper, 0.0);

    Form1->Button1->SetFocus();
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([] { return Form1->Image1->HasPicture(); }, 10000));  // "OK" drew the axes
    EXPECT_EQ(Plot.a, 200);

    Form1->Button3->SetFocus();
    PressKey(Qt::Key_Space);
    EXPECT_TRUE(WaitUntil([] { return !Form1->Image1->Visible(); }, 10000));  // "Nové zadání"
    // Activation left t at -70 and "OK" does not move it, so -90 comes from the reset.
    EXPECT_EQ(Plot.t, -90.0);
}

TEST_F(MainWindow, ScrollBarsFollowTheExtentOfTheVisibleControls)
{
    StopTimer();
    Show();
    QScrollArea* area = ScrollArea();
    EXPECT_EQ(area->widget()->size(), QSize(977, 617));  // the extent of the visible controls
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    // Smaller than the extent of 977 by 617 in both directions, so both bars are needed.
    Form1->SetClientSize(900, 600);
    QApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());

    Click(Form1->Button3);  // hides the drawing area
    QApplication::processEvents();
    int right = 0;  // the widest of what is left: labels take their text's width
    for (TControl* c : Form1->Controls())
        if (c != Form1->Image1)
            right = std::max(right, c->Left() + c->Width());
    // With Image1 hidden, Button2 reaches lowest: 456 + 33 = 489. The width depends on the font,
    // so it is computed, and the next check makes sure it fits in 900.
    EXPECT_EQ(area->widget()->size(), QSize(right, 489));
    EXPECT_LT(right, 900);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    // Growing the window moves and resizes nothing.
    Form1->SetClientSize(1400, 1000);
    QApplication::processEvents();
    // Image1 is still hidden here, but a hidden widget keeps its geometry.
    EXPECT_EQ(QtWidget(Form1->Image1)->geometry(), QRect(432, 40, 545, 577));
    EXPECT_EQ(QtWidget(Form1->Button2)->geometry(), QRect(296, 456, 97, 33));
}

TEST_F(MainWindow, DrawingAreaShowsTheWindowBackgroundAtStart)
{
    StopTimer();
    Show();
    const QImage shot = QtWidget(Form1)->grab().toImage();
    const QRgb background = QApplication::palette().color(QPalette::Button).rgb();
    // The first corner of the drawing area, the crossing of the axes, the last pixel (432 + 545 -
    // 1, 40 + 577 - 1) and the left end of the horizontal axis.
    for (const QPoint p : {QPoint(432, 40), QPoint(432 + 272, 40 + 288), QPoint(976, 616), QPoint(432 + 10, 40 + 288)})
        EXPECT_EQ(shot.pixel(p), background) << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixel(5, 620), background);

    Type(Form1->Edit1, "30");
    Type(Form1->Edit2, "200");
    Click(Form1->Button1);
    const QImage drawn = QtWidget(Form1)->grab().toImage();
    // The axis end sampled above is now yellow. The point (100, 100) of the area is off both axes,
    // column 272 and row 288, and shows the white surface.
    EXPECT_EQ(drawn.pixel(432 + 10, 40 + 288), qRgb(255, 255, 0));
    EXPECT_EQ(drawn.pixel(432 + 100, 40 + 100), qRgb(255, 255, 255));
}

// Fusion draws a group box's frame from a PNG among Qt's resources. The
// layer reads it for the style, so that painting the window loads none of the
// image plugins Qt tries first when it reads an image by file name, and the
// frame is the one the style would have read itself.
TEST_F(MainWindow, GroupBoxFrameNeedsNoImagePlugin)
{
    StopTimer();
    Show();
    ASSERT_EQ(QApplication::style()->name(), QLatin1String("fusion"));
    const QImage frame = QtWidget(Form1->GroupBox1)->grab().toImage();
    // On Linux this lists the files mapped into the process, so a loaded plugin appears by its
    // path. It is read before the cache is cleared, because the style's own reading afterwards may
    // load plugins.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("/imageformats/"));

    QPixmapCache::clear();  // the style reads the file again, its own way
    EXPECT_EQ(QtWidget(Form1->GroupBox1)->grab().toImage(), frame);
}

// Nobody calls the tracer here: the window's own 1 ms timer does.
TEST_F(MainWindow, TheTimerDrivesTheTracer)
{
    Show();
    // Set after Show(), whose activation would overwrite t. No "OK" is pressed, so no axes are
    // drawn and the picture has to come from the tracer.
    Plot.a = 200;
    Plot.t = -1.5;
    Plot.tUpper = 1.0;
    ASSERT_TRUE(WaitUntil([] { return Plot.t > -0.5; }, 20000));
    ASSERT_TRUE(Form1->Image1->HasPicture());
    int black = 0;
    for (int x = 0; x < 545; ++x)
        for (int y = 0; y < 577; ++y)
            black += Form1->Image1->Canvas()->Pixel(x, y) == clBlack;
    // A loose lower bound: with a = 200, y = at(1 - t^2)/(1 + t^4) goes from about 62 at t = -1.5
    // to about -71 at t = -0.5, so the arc crosses some 130 rows.
    EXPECT_GT(black, 50);
}
