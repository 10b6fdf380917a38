#include "BaselineWindow.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "BenchProbe.h"
#include "BitmapView.h"
#include "plot/Constants.h"
#include "plot/Lemniscate.h"

BaselineWindow::BaselineWindow()
{
    setWindowTitle(QStringLiteral("lemniskata baseline"));
    resize(987, 643);

    tEdit_ = new QLineEdit(this);
    tEdit_->setGeometry(312, 248, 57, 28);
    aEdit_ = new QLineEdit(this);
    aEdit_->setGeometry(312, 294, 57, 28);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(296, 360, 75, 25);
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    view_ = new BitmapView(this);
    view_->setGeometry(432, 40, 545, 577);
    tEdit_->setFocus();

    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(1);
}

void BaselineWindow::Accept()
{
    tUpper_ = static_cast<double>(tEdit_->text().toDouble() * PiValue / 180.0L);
    a_ = aEdit_->text().toInt();
    t_ = -70.0;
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
    t_ = static_cast<double>(ParamStep + t_);
    const CurvePoint q = LemniscatePoint(a_, t_);
    const PixelPoint to = ToPixel(q.x, q.y, cx, cy);

    QPainter painter(&bitmap_);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(from.X, from.Y, to.X, to.Y);
    painter.end();
    view_->update(QRect(QPoint(from.X, from.Y), QPoint(to.X, to.Y)).normalized().adjusted(-2, -2, 2, 2));
}
