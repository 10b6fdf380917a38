/*
 * Paints the exposed part of a borrowed image, which must outlive its use here.
 */
#include "BitmapView.h"

#include <QPaintEvent>
#include <QPainter>

void BitmapView::SetBitmap(const QImage* bitmap)
{
    bitmap_ = bitmap;
    // With a bitmap set, Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, bitmap != nullptr);
    update();
}

void BitmapView::paintEvent(QPaintEvent* event)
{
    if (!bitmap_)
        return;
    QPainter painter(this);
    const QRect r = event->rect() & bitmap_->rect();
    painter.drawImage(r.topLeft(), *bitmap_, r);
}
