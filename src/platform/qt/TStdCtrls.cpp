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
    bool captioned = false;
    // The room the label last sized itself for; none since its text or font
    // changed.
    std::optional<int> sizedFor;

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (!owner)
            return;
        if (event->type() == QEvent::FontChange) {
            sizedFor.reset();
            owner->AdjustSize();
        }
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
    if (label.captioned && text == label.text())
        return;
    label.captioned = true;
    label.sizedFor.reset();
    label.setText(text);
    AdjustSize();
}

int TLabel::RoomRight() const
{
    int right = INT_MAX;
    if (!Parent())
        return right;
    const int top = Top(), bottom = Top() + native_->widget->sizeHint().height();
    for (const TControl* c : Parent()->Controls())
        if (c != this && c->Left() > Left() && c->Top() < bottom && top < c->Top() + c->Height())
            right = std::min(right, c->Left());
    return right;
}

void TLabel::AdjustSize()
{
    // Setting the stretch changes the font, which brings us here again.
    // Until its first caption a label has no text to size itself to. After
    // that it measures itself again only when its text, font or room has
    // changed, not each time a sibling is placed: built in the usual order
    // (parent, font, caption), a label lays out its text once.
    Label& label = native_->View<Label>();
    if (adjusting_ || !label.captioned)
        return;
    const int right = RoomRight();
    const int room = right == INT_MAX ? INT_MAX : right - Left();
    if (label.sizedFor == room && label.size() == label.sizeHint())
        return;
    adjusting_ = true;
    SetFontStretch(0);
    if (native_->widget->sizeHint().width() > room) {
        // The width does not always fall evenly with the stretch (a face may
        // have condensed styles of its own), so each step is measured.
        for (int stretch = 99; stretch >= NarrowestStretch; --stretch) {
            SetFontStretch(stretch);
            if (native_->widget->sizeHint().width() <= room)
                break;
        }
    }
    const QSize size = native_->widget->sizeHint();
    if (native_->widget->size() != size) {
        native_->widget->resize(size);
        Changed();
    }
    label.sizedFor = room;
    adjusting_ = false;
}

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
    QObject::connect(&native_->View<QPushButton>(), &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(std::u16string_view caption) { native_->View<QPushButton>().setText(ToQString(caption)); }

void TButton::Click()
{
    if (OnClick)
        Application->Call([this] { OnClick(this); });
}
