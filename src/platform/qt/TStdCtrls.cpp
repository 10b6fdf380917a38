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

TLabel::TLabel(TComponent* owner) : TControl(owner, new NativeControl(new Label))
{
    native_->View<Label>().setTextFormat(Qt::PlainText);
    native_->View<Label>().owner = this;
}

void TLabel::SetCaption(std::u16string_view caption)
{
    Label& label = native_->View<Label>();
    const QString text = ToQString(caption);
    if (captioned_ && text == label.text())
        return;
    label.setText(text);
    TextChanged();
}

TPoint Toolkit::TextExtent(const TLabel& label)
{
    const QSize size = label.native_->widget->sizeHint();
    return {size.width(), size.height()};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size) { label.native_->widget->resize(size.X, size.Y); }

void TLabel::SetFocusControl(TWinControl* control)
{
    native_->View<QLabel>().setBuddy(control ? control->Native()->widget : nullptr);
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

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new NativeControl(new QGroupBox))
{
    native_->widget->setFocusPolicy(Qt::NoFocus);
    CacheGroupBoxFrame();
}

void TGroupBox::SetCaption(std::u16string_view caption) { native_->View<QGroupBox>().setTitle(ToQString(caption)); }

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new NativeControl(new LineEdit)) {}

String TEdit::Text() const { return FromQString(native_->View<LineEdit>().text()); }

void TEdit::SetText(std::u16string_view text)
{
    LineEdit& edit = native_->View<LineEdit>();
    const QString value = ToQString(text);
    if (value != edit.text())
        edit.setText(value);
}

TButton::TButton(TComponent* owner) : TWinControl(owner, new NativeControl(new PushButton))
{
    QObject::connect(&native_->View<QPushButton>(), &QPushButton::clicked, [this] { Toolkit::Clicked(*this); });
}

void TButton::SetCaption(std::u16string_view caption) { native_->View<QPushButton>().setText(ToQString(caption)); }
