#include "qt/ModalBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>

#include "platform/TApplication.h"
#include "qt/QtAccess.h"

namespace {

// The buttons of our boxes in one order on every desktop: affirmative first,
// "&Yes" left of "&No", as plain text buttons. Left to the desktop's theme,
// GNOME-like desktops would put "&No" first.
class ButtonOrderStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* ButtonBoxStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ButtonOrderStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// The window a new box belongs to: the box on top, if one is open, since it
// blocks every other window; else the active window.
QWidget* OwnerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (Application && Application->MainForm() && QtWidget(Application->MainForm())->isVisible())
        return QtWidget(Application->MainForm());
    return nullptr;
}

}  // namespace

QString ButtonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("OK");
    case QMessageBox::Yes: return QStringLiteral("&Yes");
    case QMessageBox::No: return QStringLiteral("&No");
    case QMessageBox::Cancel: return QStringLiteral("Cancel");
    default: return QString();
    }
}

ModalBox::ModalBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
    : QMessageBox(OwnerWindow())
{
    if (auto* box = findChild<QDialogButtonBox*>())
        box->setStyle(ButtonBoxStyle());
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStandardButtons(buttons);
    for (QAbstractButton* b : this->buttons())
        if (const QString platformText = ButtonText(standardButton(b)); !platformText.isEmpty())
            b->setText(platformText);
}

QPushButton* ModalBox::AddButton(StandardButton button)
{
    QPushButton* b = addButton(button);
    b->setText(ButtonText(button));
    return b;
}

void ModalBox::closeEvent(QCloseEvent* event)
{
    if (!clickedButton())  // not the hiding that follows a button
        closedItself_ = true;
    QMessageBox::closeEvent(event);
}

// Centred on the screen, whatever window it belongs to.
void ModalBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);  // sizes the box to its contents
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->geometry().center());
        move(frame.topLeft());
    }
}

void ModalBox::setVisible(bool visible)
{
    // The record goes back before the box disappears: the window below is
    // activated as a consequence of the hiding, and that must not count as
    // its first activation.
    if (!visible)
        focusScope_.reset();
    QMessageBox::setVisible(visible);
}

int ModalBox::Run()
{
    QPointer<QWidget> focus = QApplication::focusWidget();
    QPointer<QWidget> window = focus ? focus->window() : QApplication::activeWindow();
    focusScope_.emplace(Application ? &Application->FocusedWindow() : nullptr, this);
    setWindowModality(Qt::ApplicationModal);
    const int result = exec();
    focusScope_.reset();  // if the box was never hidden
    if (window) {
        window->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}
