#include "qt/OutsideDestruction.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define LEMNISKATA_XCB 1
#endif

// One filter for the whole program: the windows watched now, and the X ids
// of those that were destroyed, whose errors are Qt's requests on them.
class OutsideDestruction::Watcher final : public QAbstractNativeEventFilter {
public:
    static Watcher* Instance()
    {
#ifdef LEMNISKATA_XCB
        static Watcher* watcher = [] {
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                return static_cast<Watcher*>(nullptr);
            auto* w = new Watcher;  // lives as long as the program
            qApp->installNativeEventFilter(w);
            return w;
        }();
        return watcher;
#else
        return nullptr;
#endif
    }

    void Add(OutsideDestruction* watch) { watches_.push_back(watch); }
    void Remove(OutsideDestruction* watch) { std::erase(watches_, watch); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
#ifdef LEMNISKATA_XCB
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (event->response_type == 0) {
            // BadWindow or BadDrawable: Qt unmapping or destroying a window
            // that is no longer there.
            const auto* error = static_cast<const xcb_generic_error_t*>(message);
            return (error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE) &&
                std::find(gone_.begin(), gone_.end(), error->resource_id) != gone_.end();
        }
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const xcb_window_t destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        for (OutsideDestruction* watch : watches_) {
            const QWidget& window = watch->window_;
            if (!window.testAttribute(Qt::WA_WState_Created) || window.internalWinId() != destroyed)
                continue;
            gone_.push_back(destroyed);
            // Out of the window system's event: the window's owner may
            // close or end the program there.
            QMetaObject::invokeMethod(
                qApp,
                [target = QPointer<const QWidget>(&window), watch, this] {
                    if (target && std::find(watches_.begin(), watches_.end(), watch) != watches_.end())
                        watch->gone_();
                },
                Qt::QueuedConnection);
            return true;
        }
#else
        (void)eventType;
        (void)message;
#endif
        return false;
    }

private:
    std::vector<OutsideDestruction*> watches_;
    std::vector<unsigned> gone_;
};

OutsideDestruction::OutsideDestruction(QWidget& window, std::function<void()> gone)
    : window_(window), gone_(std::move(gone))
{
    if (Watcher* watcher = Watcher::Instance())
        watcher->Add(this);
}

OutsideDestruction::~OutsideDestruction()
{
    if (Watcher* watcher = Watcher::Instance())
        watcher->Remove(this);
}
