/*
 * Wraps Qt's label, group box, line edit and push button as controls. Each control's constructor
 * hands a new Qt widget to the base class, and the methods cast widget_ back to the type made
 * there, so the two must be changed together.
 */
#include "platform/TStdCtrls.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <climits>

#include "platform/QtString.h"
#include "platform/TApplication.h"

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
        // Key repeats are left out, or holding Enter down would click again and again.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel)
{
    // Otherwise Qt guesses the format and would render a caption that looks like HTML as markup.
    static_cast<QLabel*>(widget_)->setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(std::u16string_view caption)
{
    auto* label = static_cast<QLabel*>(widget_);
    const QString text = ToQString(caption);
    if (text == label->text())
        return;
    label->setText(text);
    // The size hint follows the text, so it is read after setText.
    label->resize(label->sizeHint());
}

void TLabel::SetFocusControl(TWinControl* control)
{
    static_cast<QLabel*>(widget_)->setBuddy(control ? control->Widget() : nullptr);
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new QGroupBox)
{
    widget_->setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetCaption(std::u16string_view caption) { static_cast<QGroupBox*>(widget_)->setTitle(ToQString(caption)); }

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit)
{
    // Qt's own default limit is 32767 characters.
    static_cast<QLineEdit*>(widget_)->setMaxLength(INT_MAX);
}

String TEdit::Text() const { return FromQString(static_cast<QLineEdit*>(widget_)->text()); }

void TEdit::SetText(std::u16string_view text)
{
    auto* edit = static_cast<QLineEdit*>(widget_);
    const QString value = ToQString(text);
    // Setting even the same text would move the cursor to the end and drop the selection and undo
    // history.
    if (value != edit->text())
        edit->setText(value);
}

TButton::TButton(TComponent* owner) : TWinControl(owner, new PushButton)
{
    // Mouse, Space and the Enter handled in PushButton all meet in this signal.
    QObject::connect(static_cast<QPushButton*>(widget_), &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(std::u16string_view caption) { static_cast<QPushButton*>(widget_)->setText(ToQString(caption)); }

void TButton::Click()
{
    if (OnClick)
        Application->Call([this] { OnClick(this); });
}
