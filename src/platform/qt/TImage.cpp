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
// When a change is painted is the layer's rule (RepaintPacer); the widget
// keeps the display frame's time.
class ImageWidget final : public QWidget {
public:
    QImage bitmap;  // over the image's own pixels; null until there are any
    TImage* image = nullptr;  // once it has a bitmap

    ImageWidget()
    {
        frame.setObjectName(QStringLiteral("repaintFrame"));
        frame.setSingleShot(true);
        frame.setInterval(FrameMs);
        QObject::connect(&frame, &QTimer::timeout, [this] {
            if (image)
                Toolkit::FrameEnded(*image);
        });
    }

    QTimer frame{this};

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
    static constexpr int FrameMs = 16;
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

void Toolkit::ShowBitmap(TImage& image)
{
    auto& view = image.native_->View<ImageWidget>();
    view.bitmap = QtImage(*image.bitmap_);
    view.image = &image;
    view.setAttribute(Qt::WA_OpaquePaintEvent);
    view.update();
}

void Toolkit::PaintNow(TImage& image, std::span<const TRect> rects) noexcept
{
    QRegion region;
    for (const TRect& r : rects)
        region += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    image.native_->View<ImageWidget>().repaint(region);
}

bool Toolkit::StartFrame(TImage& image) noexcept
{
    image.native_->View<ImageWidget>().frame.start();
    return true;
}

void Toolkit::CancelFrame(TImage& image) noexcept { image.native_->View<ImageWidget>().frame.stop(); }

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    QWidget& widget = *image.native_->widget;
    widget.setProperty("imageName", QString::fromUtf16(name.data(), qsizetype(name.size())));
    widget.setProperty("imageDescription", QString::fromUtf16(description.data(), qsizetype(description.size())));
}
