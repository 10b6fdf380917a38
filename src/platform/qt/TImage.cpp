#include "platform/TImage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "common/Toolkit.h"
#include "qt/Native.h"
#include "qt/QtAccess.h"

namespace {

// Copies the dirty part of the bitmap to the screen, unscaled; nothing else.
// At a thousand segments a second, a repaint per segment would cost far more
// than the drawing, so repaints are paced to one a display frame: a change
// after a quiet frame goes to the screen at once, and the changes that follow
// it within the frame are gathered and go together at the frame's end. The
// user sees the first segment of the curve, or the axes of "OK", without
// waiting for a frame.
class ImageWidget final : public QWidget {
public:
    QImage bitmap;  // over the image's own pixels; null until there are any

    ImageWidget()
    {
        frame_.setObjectName(QStringLiteral("repaintFrame"));
        frame_.setSingleShot(true);
        frame_.setInterval(FrameMs);
        QObject::connect(&frame_, &QTimer::timeout, [this] { FrameEnded(); });
    }

    void Changed(const QRect& r)
    {
        if (frame_.isActive()) {
            pending_ += r;
            return;
        }
        update(r);
        frame_.start();
    }

    // Hands what was gathered on now; the frame itself goes on.
    void Flush()
    {
        if (pending_.isEmpty())
            return;
        update(pending_);
        pending_ = QRegion();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (bitmap.isNull())
            return;
        QPainter painter(this);
        const QRect r = event->rect() & bitmap.rect();
        painter.drawImage(r.topLeft(), bitmap, r);
    }

private:
    // A frame with nothing gathered ends the pacing: the next change is
    // again the first after a quiet frame.
    void FrameEnded()
    {
        if (pending_.isEmpty())
            return;
        Flush();
        frame_.start();
    }

    static constexpr int FrameMs = 16;
    QRegion pending_;
    QTimer frame_{this};
};

}  // namespace

NativeControl* CreateImage()
{
    auto* native = new NativeControl(new ImageWidget);
    native->widget->setFocusPolicy(Qt::NoFocus);

    // To a screen reader the picture is an image, named and described by
    // SetAccessibleText. (Given to the widget as its accessible name, the
    // text would start Qt's accessibility bridge while the window is built.)
    class Accessible final : public QAccessibleWidget {
    public:
        explicit Accessible(QWidget* view) : QAccessibleWidget(view, QAccessible::Graphic) {}
        QString text(QAccessible::Text t) const override
        {
            if (t == QAccessible::Name)
                return widget()->property("imageName").toString();
            if (t == QAccessible::Description)
                return widget()->property("imageDescription").toString();
            return QAccessibleWidget::text(t);
        }
    };
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory([](const QString& /*className*/, QObject* object) -> QAccessibleInterface* {
            auto* view = dynamic_cast<ImageWidget*>(object);
            return view ? new Accessible(view) : nullptr;
        });
        return true;
    }();
    return native;
}

void Toolkit::FlushChanges(TImage& image) { image.native_->View<ImageWidget>().Flush(); }

void Toolkit::ShowBitmap(TImage& image)
{
    auto& view = image.native_->View<ImageWidget>();
    view.bitmap = QtImage(*image.bitmap_);
    view.setAttribute(Qt::WA_OpaquePaintEvent);
    view.update();
}

void Toolkit::ShowChange(TImage& image, const TRect& r)
{
    image.native_->View<ImageWidget>().Changed(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    QWidget& widget = *image.native_->widget;
    widget.setProperty("imageName", QString::fromUtf16(name.data(), qsizetype(name.size())));
    widget.setProperty("imageDescription", QString::fromUtf16(description.data(), qsizetype(description.size())));
}
