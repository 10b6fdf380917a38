#include "platform/TStdCtrls.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "qt/LineEdit.h"
#include "qt/Native.h"
#include "qt/QtString.h"

namespace {

class PushButton final : public QPushButton {
public:
    PushButton()
    {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    // Outside a dialog Qt only honours Space; Enter presses a focused button too.
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class Label final : public QLabel {
public:
    TLabel* owner = nullptr;

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (!owner)
            return;
        if (event->type() == QEvent::FontChange)
            Toolkit::LabelFontChanged(*owner);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ThemeChange)
            owner->KeepFontColor();
    }
};

}  // namespace

TPoint Toolkit::TextExtent(const TLabel& label)
{
    const QSize size = label.native_->widget->sizeHint();
    return {size.width(), size.height()};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size) { label.native_->widget->resize(size.X, size.Y); }

void Toolkit::SetPrompt(TLabel& label, TWinControl* control)
{
    label.native_->View<QLabel>().setBuddy(control ? control->Native()->widget : nullptr);
}

namespace {

// The bytes of a number, each as two hexadecimal digits, low digit first.
template <class Number> void AppendBytesInHex(QString& text, Number number)
{
    const char* const digits = "0123456789abcdef";
    for (std::size_t i = 0; i < sizeof number; ++i) {
        const auto byte = static_cast<unsigned>((number >> (8 * i)) & 0xFF);
        text += QLatin1Char(digits[byte & 0xF]);
        text += QLatin1Char(digits[byte >> 4]);
    }
}

// Fusion draws a group box's frame from a small PNG among Qt's resources,
// which QPixmap reads by file name. Reading by file name, Qt first asks every
// image plugin installed (GIF, ICO, JPEG, SVG ...) whether it can read the
// file, loading each of them, before its own PNG reader takes it: some
// libraries and a few milliseconds before the window's first paint. Read
// here with the format named, the image goes into the pixmap cache under the
// key QPixmap looks up first (Qt 6: "qt_pixmap", the absolute path, then the
// time of the last change in seconds, the size and the pixmap type, each
// written by AppendBytesInHex). Should a Qt name it otherwise, the style
// reads the file as before and the frame is the same.
void CacheGroupBoxFrame()
{
    static bool done = false;
    if (done || QApplication::style()->name() != QLatin1String("fusion"))
        return;
    done = true;
    const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QFileInfo file(path);
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    QString key = QStringLiteral("qt_pixmap") + file.absoluteFilePath();
    AppendBytesInHex(key, static_cast<quint32>(file.lastModified().toSecsSinceEpoch()));
    AppendBytesInHex(key, static_cast<quint64>(file.size()));
    AppendBytesInHex(key, quint32{0});  // QPlatformPixmap::PixmapType
    QPixmapCache::insert(key, QPixmap::fromImage(image));
}

}  // namespace

NativeControl* Toolkit::CreateControl(TControl& control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: {
        auto* label = new Label;
        label->setTextFormat(Qt::PlainText);
        label->owner = static_cast<TLabel*>(&control);
        return new NativeControl(label);
    }
    case ControlKind::GroupBox: {
        auto* native = new NativeControl(new QGroupBox);
        native->widget->setFocusPolicy(Qt::NoFocus);
        CacheGroupBoxFrame();
        return native;
    }
    case ControlKind::Edit: return new NativeControl(new LineEdit);
    case ControlKind::Button: {
        auto* button = new PushButton;
        QObject::connect(button, &QPushButton::clicked,
                         [&control] { Toolkit::Clicked(static_cast<TButton&>(control)); });
        return new NativeControl(button);
    }
    case ControlKind::Image: return CreateImage();
    }
    return nullptr;
}

void Toolkit::SetText(TControl& control, std::u16string_view text)
{
    QWidget* widget = control.native_->widget;
    const QString value = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(value);
    else if (auto* edit = dynamic_cast<LineEdit*>(widget))
        edit->setText(value);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(value);
    else if (widget->isWindow())
        widget->setWindowTitle(value);
}

String Toolkit::Text(const TControl& control)
{
    const QWidget* widget = control.native_->widget;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return FromQString(label->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return FromQString(group->title());
    if (auto* edit = dynamic_cast<const LineEdit*>(widget))
        return FromQString(edit->text());
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return FromQString(button->text());
    return FromQString(widget->windowTitle());
}
