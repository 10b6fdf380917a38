/*
 * Shows a bitmap that is drawn on through a TCanvas. The first call of Canvas makes both at the
 * control's current size, so the bounds have to be set before it; afterwards the canvas reports
 * changed rectangles, which become widget updates.
 */
#include "platform/TImage.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Copies the dirty part of the bitmap to the screen, unscaled; nothing else.
class ImageWidget final : public QWidget {
public:
    const QImage* bitmap = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!bitmap)
            return;
        QPainter painter(this);
        const QRect r = event->rect() & bitmap->rect();
        painter.drawImage(r.topLeft(), *bitmap, r);
    }
};

}  // namespace

TImage::TImage(TComponent* owner) : TControl(owner, new ImageWidget)
{
    widget_->setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() = default;

TCanvas* TImage::Canvas()
{
    if (!canvas_) {
        bitmap_ = std::make_unique<QImage>(Width(), Height(), QImage::Format_RGB32);
        bitmap_->fill(Qt::white);
        auto* view = static_cast<ImageWidget*>(widget_);
        view->bitmap = bitmap_.get();
        // From here on Qt need not clear the background before a paint, as the bitmap covers it.
        view->setAttribute(Qt::WA_OpaquePaintEvent);
        // Update only queues a repaint, so Qt can merge many small changes into one.
        canvas_ = std::make_unique<TCanvas>(*bitmap_, [view](const TRect& r) {
            view->update(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        });
        view->update();
    }
    return canvas_.get();
}
