#include "qt/ModalBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QWindow>
#include <algorithm>

#include "platform/TApplication.h"
#include "qt/OutsideDestruction.h"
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

// Where Qt draws the title bars of windows itself (on a Wayland compositor
// that leaves that to its clients, such as weston), every window gets
// minimise and maximise buttons, whatever its kind. A box minimised there
// cannot be brought back, and the window below it stays blocked; so our boxes
// draw a title bar of their own there, with the caption and a close button.
bool QtDrawsTitleBars(const QWidget* owner)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    const QWindow* window = owner ? owner->window()->windowHandle() : nullptr;
    if (!window || !window->isVisible()) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        const auto shown = std::find_if(windows.begin(), windows.end(), [](QWindow* w) { return w->isVisible(); });
        window = shown == windows.end() ? nullptr : *shown;
    }
    return window && window->frameMargins().top() > 0;
}

// As wide as Qt's own title bar and frame, so that a box looks like the
// window it belongs to.
constexpr QMargins TitleBarFrame(3, 30, 3, 3);
constexpr int CloseButtonSize = 18;

}  // namespace

ModalBox::ModalBox(Icon icon, const QString& title, const QString& text, bool ownerless)
    : QMessageBox(ownerless ? nullptr : OwnerWindow())
{
    if (auto* box = findChild<QDialogButtonBox*>())
        box->setStyle(ButtonBoxStyle());
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    if (QtDrawsTitleBars(parentWidget())) {
        ownTitleBar_ = true;
        setContentsMargins(TitleBarFrame);
    }
}

QPushButton* ModalBox::AddButton(StandardButton button, const QString& text)
{
    QPushButton* b = addButton(button);
    b->setText(text);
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

QRect ModalBox::CloseButton() const
{
    return QRect(width() - TitleBarFrame.right() - 5 - CloseButtonSize, (TitleBarFrame.top() - CloseButtonSize) / 2,
                 CloseButtonSize, CloseButtonSize);
}

void ModalBox::paintEvent(QPaintEvent* event)
{
    QMessageBox::paintEvent(event);
    if (!ownTitleBar_)
        return;
    QPainter painter(this);
    const QColor ink = palette().color(isActiveWindow() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QRect close = CloseButton();
    QFont font = this->font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(ink);
    const QRect caption(TitleBarFrame.left() + 5, 0, close.left() - 5 - TitleBarFrame.left() - 5, TitleBarFrame.top());
    painter.drawText(caption, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, caption.width()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2));
    const qreal cross = close.height() / 2.3;
    const QRectF mark(QPointF(close.center()) - QPointF(cross / 2, cross / 2), QSizeF(cross, cross));
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.bottomLeft(), mark.topRight());
    // A hairline round the box sets it off from the window behind it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The title bar moves the box, and its close button closes it as a window
// manager's would.
void ModalBox::mousePressEvent(QMouseEvent* event)
{
    if (ownTitleBar_ && event->button() == Qt::LeftButton && event->position().y() < TitleBarFrame.top()) {
        closePressed_ = CloseButton().contains(event->position().toPoint());
        if (!closePressed_ && windowHandle())
            windowHandle()->startSystemMove();
        return;
    }
    QMessageBox::mousePressEvent(event);
}

void ModalBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (closePressed_ && event->button() == Qt::LeftButton) {
        closePressed_ = false;
        if (CloseButton().contains(event->position().toPoint()))
            close();
        return;
    }
    QMessageBox::mouseReleaseEvent(event);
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
    setWindowModality(Qt::ApplicationModal);  // which gives the box a dialog's window flags again
    if (ownTitleBar_)
        setWindowFlag(Qt::FramelessWindowHint);
    // Another program may destroy the box: that closes it the way its own
    // close button would, and the window below takes input again.
    const OutsideDestruction watch(*this, [this] { close(); });
    const int result = exec();
    focusScope_.reset();  // if the box was never hidden
    if (window) {
        window->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}
