#include "platform/TForm.h"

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
#include <optional>
#include <vector>

#include "common/FocusRecord.h"
#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "qt/Native.h"
#include "qt/OutsideDestruction.h"
#include "qt/QtAccess.h"
#include "qt/QtString.h"

namespace {

// The work area (the screen less its panels) of the screen a frame is on.
QRect WorkArea(const QRect& frame)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame moved into `work` on each axis where it fits, and cut to it where
// it does not.
QRect Within(QRect frame, const QRect& work)
{
    if (frame.width() > work.width()) {
        frame.setLeft(work.left());
        frame.setWidth(work.width());
    } else if (frame.left() < work.left()) {
        frame.moveLeft(work.left());
    } else if (frame.right() > work.right()) {
        frame.moveRight(work.right());
    }
    if (frame.height() > work.height()) {
        frame.setTop(work.top());
        frame.setHeight(work.height());
    } else if (frame.top() < work.top()) {
        frame.moveTop(work.top());
    } else if (frame.bottom() > work.bottom()) {
        frame.moveBottom(work.bottom());
    }
    return frame;
}

// Puts the window's frame where `frame` says, or as near as the work area of
// its screen allows; a frame larger than that is cut to it, and the client,
// of `client` size within `frame`, becomes smaller by as much and scrolls.
// Whether it was cut.
bool PlaceWithinWorkArea(QWidget& window, const QRect& frame, QSize client)
{
    QRect placed = frame;
    if (const QRect work = WorkArea(frame); !work.isEmpty())
        placed = Within(frame, work);
    window.resize(client - (frame.size() - placed.size()));
    window.move(placed.topLeft());
    return placed.size() != frame.size();
}

// The window itself: activation and the window manager's close reach the
// form from here.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

    // Places the window's frame at `frame`, with `margins` between it and the
    // client, within the work area.
    void Place(const QRect& frame, const QMargins& margins)
    {
        const QSize client = frame.marginsRemoved(margins).size();
        cut_ = PlaceWithinWorkArea(*this, frame, client);
        asked_ = QRect(frame.topLeft(), client);
    }

protected:
    bool event(QEvent* event) override
    {
        // While one of our modal boxes is up the window cannot really take
        // the focus: an activation then is a late echo of an earlier request.
        if (event->type() == QEvent::WindowActivate && !QApplication::activeModalWidget())
            Toolkit::FocusArrived(form_);
        // By its first activation the window manager has put its frame
        // around the window, which may differ from the one allowed for.
        if (event->type() == QEvent::WindowActivate && asked_) {
            FitFrame();
            asked_.reset();
        }
        return QWidget::event(event);
    }

    // The close box, Alt+F4 and the window manager's menus all arrive here.
    // Consent ends the program through the application, not by hiding.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        Toolkit::CloseRequested(form_);
    }

private:
    // With the real frame known, a window that was cut is placed again, to
    // the exact edges of the work area, and so is one whose frame does not
    // lie within it. Any other stays where it is.
    void FitFrame()
    {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        if (!cut_ && WorkArea(frame).contains(frame))
            return;
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                               frame.bottom() - client.bottom());
        PlaceWithinWorkArea(*this, QRect(asked_->topLeft(), asked_->size().grownBy(margins)), asked_->size());
    }

    TForm& form_;
    std::optional<QRect> asked_;  // frame position and client size, until the frame is known
    bool cut_ = false;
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
    outsideDestruction = std::make_unique<OutsideDestruction>(*widget, [&form] { Toolkit::WindowDestroyed(form); });
}

NativeForm::~NativeForm() = default;

void Toolkit::CreateForm(TForm& form)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    form.native_ = form.window_ = new NativeForm(form);
    QWidget* window = form.native_->widget;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->devicePixelRatio() == 1.0)
        form.pixelsPerInch_ = qRound(screen->logicalDotsPerInchY());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFocusPolicy(Qt::NoFocus);
    // A taskbar that names windows by their icon text shows the application's
    // title there, not the caption.
    if (Application)
        window->setWindowIconText(ToQString(Application->Title()));
}

void Toolkit::ReleaseForm(TForm& form) { form.Window().outsideDestruction.reset(); }

void Toolkit::SetClientSize(TForm& form, int width, int height) { form.native_->widget->resize(width, height); }

void Toolkit::CenterOnDesktop(TForm& form, int outerWidth, int outerHeight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, outerWidth, outerHeight);
    QWidget& window = *form.native_->widget;
    const QRect frame(desktop.x() + std::max((desktop.width() - outerWidth) / 2, 0),
                      desktop.y() + std::max((desktop.height() - outerHeight) / 2, 0), outerWidth, outerHeight);
    // The frame allowed for until the real one is known: a border of equal
    // width on three sides, the rest of the height for the caption.
    const int border = (outerWidth - window.width()) / 2;
    static_cast<FormWindow&>(window).Place(
        frame, QMargins(border, outerHeight - window.height() - border, outerWidth - window.width() - border, border));
}

void Toolkit::SetIcon(TForm& form, const char* const* xpm) { form.native_->widget->setWindowIcon(QIcon(QPixmap(xpm))); }

void Toolkit::ShowForm(TForm& form)
{
    QWidget& window = *form.native_->widget;
    window.show();
    window.raise();
    window.activateWindow();
}

void Toolkit::HideForm(TForm& form) { form.native_->widget->hide(); }

void Toolkit::FitClient(TForm& form, const TPoint& extent) { form.native_->client->resize(extent.X, extent.Y); }

void Toolkit::SetTabChain(TForm& /*form*/, const std::vector<TWinControl*>& chain)
{
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(QtWidget(*chain[i - 1]), QtWidget(*chain[i]));
}
