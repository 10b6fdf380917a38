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

#include "platform/QtString.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"

// The window itself: activation and the window manager's close reach the
// form from here.
class detail::FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

protected:
    bool event(QEvent* event) override
    {
        // While one of our modal boxes is up the window cannot really take
        // the focus: an activation then is a late echo of an earlier request.
        if (event->type() == QEvent::WindowActivate && !QApplication::activeModalWidget())
            form_.Activated();
        return QWidget::event(event);
    }

    // The close box, Alt+F4 and the window manager's menus all arrive here.
    // Consent ends the program through the application, not by hiding.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        form_.Close();
    }

private:
    TForm& form_;
};

namespace {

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
    if (auto* window = dynamic_cast<detail::FormWindow*>(object))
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
        const QWidget* window = form_.Widget();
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

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    widget_ = new detail::FormWindow(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->devicePixelRatio() == 1.0)
        pixelsPerInch_ = qRound(screen->logicalDotsPerInchY());
    SetFontHeight(-11);
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    widget_->setFocusPolicy(Qt::NoFocus);
    // A taskbar that names windows by their icon text shows the application's
    // title there, not the caption.
    if (Application)
        widget_->setWindowIconText(ToQString(Application->Title()));
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Button);
    scroll_->viewport()->setBackgroundRole(QPalette::Button);
    scroll_->viewport()->setAutoFillBackground(true);
    client_ = new QWidget;
    client_->setBackgroundRole(QPalette::Button);
    client_->setAutoFillBackground(true);
    // Fitting the client to the visible controls (as when "Nové zadání"
    // hides the drawing area) repaints only what is newly exposed, not the
    // whole client.
    client_->setAttribute(Qt::WA_StaticContents);
    client_->resize(0, 0);
    scroll_->setWidget(client_);
    layout->addWidget(scroll_);
#ifdef LEMNISKATA_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        outsideDestruction_ = std::make_unique<OutsideDestruction>(*this);
#endif
}

TForm::~TForm()
{
    outsideDestruction_.reset();
    // The controls' widgets live inside the window: destroy them first.
    DestroyComponents();
    if (Application)
        Application->FormDestroyed(*this);
}

void TForm::SetCaption(std::u16string_view caption) { widget_->setWindowTitle(ToQString(caption)); }

String TForm::Caption() const { return FromQString(widget_->windowTitle()); }

void TForm::SetClientSize(int width, int height) { widget_->resize(width, height); }

void TForm::CenterOnDesktop(int outerWidth, int outerHeight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, outerWidth, outerHeight);
    widget_->move(desktop.x() + std::max((desktop.width() - outerWidth) / 2, 0),
                  desktop.y() + std::max((desktop.height() - outerHeight) / 2, 0));
}

void TForm::SetIcon(const char* const* xpm) { widget_->setWindowIcon(QIcon(QPixmap(xpm))); }

void TForm::Show()
{
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void TForm::Close()
{
    if (!CloseQuery())
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        widget_->hide();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        Application->Call([&] { OnCloseQuery(this, canClose); });
    return canClose;
}

TPoint TForm::ControlExtent() const
{
    TPoint extent;
    for (const QObject* child : client_->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && !w->isHidden()) {
            extent.X = std::max(extent.X, w->x() + w->width());
            extent.Y = std::max(extent.Y, w->y() + w->height());
        }
    }
    return extent;
}

void TForm::ChildrenChanged()
{
    const TPoint extent = ControlExtent();
    client_->resize(extent.X, extent.Y);
    UpdateTabChain();
}

namespace {

void CollectTabStops(const TWinControl& parent, std::vector<QWidget*>& chain)
{
    std::vector<TWinControl*> children;
    for (TControl* c : parent.Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c))
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* l, const TWinControl* r) { return l->TabOrder() < r->TabOrder(); });
    for (TWinControl* child : children) {
        if (child->TabStop())
            chain.push_back(child->Widget());
        CollectTabStops(*child, chain);
    }
}

}  // namespace

void TForm::UpdateTabChain()
{
    std::vector<QWidget*> chain;
    CollectTabStops(*this, chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm::DestroyedFromOutside()
{
    if (Application && Application->MainForm() == this)
        Application->MainWindowLost();
}

void TForm::Activated()
{
    if (Application && Application->NoteFocusedWindow(widget_) && OnActivate)
        Application->Call([this] { OnActivate(this); });
}
