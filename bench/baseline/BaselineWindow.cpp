/*
 * Lays out a fixed window and draws a curve into an image step by step. OK runs Accept, which
 * reads both fields, rewinds the parameter and clears the image to fresh axes. The timer runs from
 * construction on, but its ticks are only counted until the upper value is positive; from then on
 * each one adds a segment and has the view repaint just that area.
 */
#include "BaselineWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "BenchProbe.h"
#include "BitmapView.h"
#include "plot/Constants.h"
#include "plot/Lemniscate.h"

namespace {

void SetPixelSize(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// A label of one line, as wide and high as its text.
QLabel* AddLabel(QWidget* parent, const char* text, int x, int y, int pixels = 0)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    // Zero keeps the inherited size. The font is set before adjustSize, which measures the text
    // with it.
    if (pixels > 0)
        SetPixelSize(label, pixels);
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

BaselineWindow::BaselineWindow()
{
    setWindowTitle(QStringLiteral("Bernoulliova lemniskáta"));
    resize(987, 643);

    view_ = new BitmapView(this);
    view_->setGeometry(432, 40, 545, 577);

    AddLabel(this, "Rovnice smyčky Bernoulliovy lemniskáty jsou dány parametricky", 8, 9, 16);
    AddLabel(this, "x = at(1 + t^2)/(1 + t^4),", 160, 64, 19);
    AddLabel(this, "y = at(1 - t^2)/(1 + t^4)", 160, 104, 19);
    AddLabel(this, "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.", 16, 424);

    auto* group = new QGroupBox(QStringLiteral("Pohyb po Bernoulliově lemniskátě"), this);
    // Children of the group inherit these 16 pixels unless they set their own, as the t prompt
    // does with 13.
    SetPixelSize(group, 16);
    group->setGeometry(40, 216, 353, 193);
    QLabel* tPrompt = AddLabel(group, "Zadejte horní hodnotu parametru  t [30] ", 24, 32, 13);
    QPalette red = tPrompt->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    tPrompt->setPalette(red);
    QLabel* aPrompt = AddLabel(group, "Zadejte a [200]", 24, 80);

    tEdit_ = new QLineEdit(group);
    tEdit_->setGeometry(272, 32, 57, 28);
    tPrompt->setBuddy(tEdit_);
    auto* ok = new QPushButton(QStringLiteral("OK"), group);
    ok->setGeometry(256, 144, 75, 25);
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    auto* newInput = new QPushButton(QStringLiteral("Nové zadání"), group);
    newInput->setGeometry(24, 144, 129, 25);
    // Created after the two buttons because tab order follows creation order.
    aEdit_ = new QLineEdit(group);
    aEdit_->setGeometry(272, 78, 57, 28);
    aPrompt->setBuddy(aEdit_);

    auto* quit = new QPushButton(QStringLiteral("Konec"), this);
    SetPixelSize(quit, 16);
    quit->setGeometry(296, 456, 97, 33);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    tEdit_->setFocus();
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(1);
}

void BaselineWindow::Accept()
{
    // Degrees to radians: 30 becomes about 0.5236. Text that is not a number gives 0, which stops
    // the drawing in Tick.
    tUpper_ = (Extended(tEdit_->text().toDouble()) * PiValue / Extended(180)).ToDouble();
    a_ = aEdit_->text().toInt();
    t_ = -70.0;
    // The view keeps a pointer to this member, so it is handed over once and later runs repaint
    // the same image.
    if (bitmap_.isNull()) {
        bitmap_ = QImage(view_->size(), QImage::Format_RGB32);
        view_->SetBitmap(&bitmap_);
    }
    bitmap_.fill(Qt::white);
    QPainter painter(&bitmap_);
    painter.setPen(Qt::yellow);
    const int cx = bitmap_.width() / 2, cy = bitmap_.height() / 2;
    painter.drawLine(AxisMargin, cy, bitmap_.width() - AxisMargin, cy);
    painter.drawLine(cx, AxisMargin, cx, bitmap_.height() - 1);
    view_->update();
}

void BaselineWindow::Tick()
{
    // Only Accept makes this positive, and it creates the image before returning, so DrawSegment
    // has one to paint on.
    const bool drawing = tUpper_ > 0.0;
    if (drawing)
        DrawSegment();
    BenchProbe::Tick(drawing);
}

void BaselineWindow::DrawSegment()
{
    const int cx = bitmap_.width() / 2, cy = bitmap_.height() / 2;
    const CurvePoint p = LemniscatePoint(a_, t_);
    const PixelPoint from = ToPixel(p.x, p.y, cx, cy);
    // Stored back, so the next tick's segment starts where this one ends.
    t_ = (ParamStep + Extended(t_)).ToDouble();
    const CurvePoint q = LemniscatePoint(a_, t_);
    const PixelPoint to = ToPixel(q.x, q.y, cx, cy);

    QPainter painter(&bitmap_);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(from.X, from.Y, to.X, to.Y);
    painter.end();
    // A segment can run in either direction, hence normalized; the margin takes in the width of
    // the pen.
    view_->update(QRect(QPoint(from.X, from.Y), QPoint(to.X, to.Y)).normalized().adjusted(-2, -2, 2, 2));
}
