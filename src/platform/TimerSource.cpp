#include "platform/TimerSource.h"

#include <QSocketNotifier>
#include <QTimer>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace {

#ifdef __linux__
// A kernel timer with a fixed cadence. Qt's own timers round every wait up to
// a whole millisecond, which at a 1 ms interval loses about a tenth of the
// ticks; the kernel keeps the cadence and counts the expirations for us.
class KernelTimer final : public TimerSource {
public:
    static std::unique_ptr<KernelTimer> Open(unsigned intervalMs, std::function<void()> tick)
    {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        itimerspec cadence{};
        cadence.it_interval.tv_sec = intervalMs / 1000;
        cadence.it_interval.tv_nsec = long(intervalMs % 1000) * 1000000L;
        cadence.it_value = cadence.it_interval;
        if (timerfd_settime(fd, 0, &cadence, nullptr) != 0) {
            close(fd);
            return nullptr;
        }
        return std::unique_ptr<KernelTimer>(new KernelTimer(fd, std::move(tick)));
    }

    ~KernelTimer() override
    {
        notifier_.setEnabled(false);
        close(fd_);
    }

private:
    KernelTimer(int fd, std::function<void()> tick)
        : fd_(fd), tick_(std::move(tick)), notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Expired(); });
    }

    void Expired()
    {
        std::uint64_t expirations = 0;
        if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0)
            return;
        tick_();  // however many intervals passed, one tick
    }

    int fd_;
    std::function<void()> tick_;
    QSocketNotifier notifier_;
};
#endif

class QtTimer final : public TimerSource {
public:
    QtTimer(unsigned intervalMs, std::function<void()> tick)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
        timer_.start(int(intervalMs));
    }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick)
{
#ifdef __linux__
    if (auto source = KernelTimer::Open(intervalMs, tick))
        return source;
#endif
    auto source = std::make_unique<QtTimer>(intervalMs, std::move(tick));
    return source;
}
