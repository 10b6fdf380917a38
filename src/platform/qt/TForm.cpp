#include "platform/TForm.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define LEMNISKATA_XCB 1
#endif

#include "common/FocusRecord.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "qt/Native.h"
#include "qt/QtAccess.h"
#include "qt/QtString.h"

namespace {

// The window itself: activation and the window manager's close reach the
// form from here.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

protected:
    bool event(QEvent* event) override
    {
        // While one of our modal boxes is up the window cannot really take
        // the focus: an activation then is a late echo of an earlier request.
        if (event->type() == QEvent::WindowActivate && !QApplication::activeModalWidget())
            NativeForm::Activated(form_);
        return QWidget::event(event);
    }

    // The close box, Alt+F4 and the window manager's menus all arrive here.
    // Consent ends the program through the application, not by hiding.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        NativeForm::CloseRequested(form_);
    }

private:
    TForm& form_;
};

// To a screen reader the window is a frame named by its caption, minimised
// or not.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString& /*className*/, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new FormAccessible(window);
    return nullptr;
}

#ifdef LEMNISKATA_XCB
// Another X client may destroy the window (XDestroyWindow, as
// `xdotool windowclose` does). Qt carries on as if it were still there, and
// the program would go on running with no window at all.
class OutsideDestruction final : public QAbstractNativeEventFilter {
public:
    explicit OutsideDestruction(TForm& form) : form_(form) { qApp->installNativeEventFilter(this); }
    ~OutsideDestruction() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        const QWidget* window = QtWidget(form_);
        if (!window->testAttribute(Qt::WA_WState_Created) || destroyed->window != window->internalWinId())
            return false;
        form_.DestroyedFromOutside();
        return true;
    }

private:
    TForm& form_;
};
#endif

}  // namespace

NativeForm::NativeForm(TForm& form) : NativeControl(new FormWindow(form))
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Button);
    scroll->viewport()->setBackgroundRole(QPalette::Button);
    scroll->viewport()->setAutoFillBackground(true);
    client = new QWidget;
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    // Fitting the client to the visible controls (as when "Nové zadání"
    // hides the drawing area) repaints only what is newly exposed, not the
    // whole client.
    client->setAttribute(Qt::WA_StaticContents);
    client->resize(0, 0);
    scroll->setWidget(client);
    layout->addWidget(scroll);
#ifdef LEMNISKATA_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        outsideDestruction = std::make_unique<OutsideDestruction>(form);
#endif
}

NativeForm::~NativeForm() = default;

void NativeForm::Activated(TForm& form) { form.Activated(); }

void NativeForm::CloseRequested(TForm& form) { form.Close(); }

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    native_ = new NativeForm(*this);
    QWidget* window = native_->widget;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->devicePixelRatio() == 1.0)
        pixelsPerInch_ = qRound(screen->logicalDotsPerInchY());
    SetFontHeight(-11);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFocusPolicy(Qt::NoFocus);
    // A taskbar that names windows by their icon text shows the application's
    // title there, not the caption.
    if (Application)
        window->setWindowIconText(ToQString(Application->Title()));
}

TForm::~TForm()
{
    Window().outsideDestruction.reset();
    // The controls' widgets live inside the window: destroy them first.
    DestroyComponents();
    if (Application)
        Application->FormDestroyed(*this);
}

NativeForm& TForm::Window() const { return static_cast<NativeForm&>(*native_); }

void TForm::SetCaption(std::u16string_view caption) { native_->widget->setWindowTitle(ToQString(caption)); }

String TForm::Caption() const { return FromQString(native_->widget->windowTitle()); }

void TForm::SetClientSize(int width, int height) { native_->widget->resize(width, height); }

void TForm::CenterOnDesktop(int outerWidth, int outerHeight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, outerWidth, outerHeight);
    native_->widget->move(desktop.x() + std::max((desktop.width() - outerWidth) / 2, 0),
                          desktop.y() + std::max((desktop.height() - outerHeight) / 2, 0));
}

void TForm::SetIcon(const char* const* xpm) { native_->widget->setWindowIcon(QIcon(QPixmap(xpm))); }

void TForm::Show()
{
    native_->widget->show();
    native_->widget->raise();
    native_->widget->activateWindow();
}

void TForm::NativeHide() { native_->widget->hide(); }

void TForm::ChildrenChanged()
{
    const TPoint extent = ControlExtent();
    native_->client->resize(extent.X, extent.Y);
    UpdateTabChain();
}

void TForm::UpdateTabChain()
{
    const std::vector<TWinControl*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(QtWidget(*chain[i - 1]), QtWidget(*chain[i]));
}
