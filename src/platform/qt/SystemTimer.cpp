#include "platform/TimerSource.h"

#include <QSocketNotifier>
#include <QTimer>
#include <utility>

#include "common/Pacer.h"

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
    static std::unique_ptr<KernelTimer> Open(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
    {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        if (!Arm(fd, intervalMs)) {
            close(fd);
            return nullptr;
        }
        return std::unique_ptr<KernelTimer>(new KernelTimer(fd, intervalMs, std::move(tick), pacing));
    }

    ~KernelTimer() override
    {
        notifier_.setEnabled(false);
        close(fd_);
    }

    // What the kernel timer is armed with now.
    unsigned Pace() const override
    {
        itimerspec cadence{};
        if (timerfd_gettime(fd_, &cadence) != 0)
            return 0;
        return unsigned(cadence.it_interval.tv_sec * 1000 + cadence.it_interval.tv_nsec / 1000000);
    }

private:
    // The first expiry one whole interval from now, then every interval.
    static bool Arm(int fd, unsigned intervalMs)
    {
        itimerspec cadence{};
        cadence.it_interval.tv_sec = intervalMs / 1000;
        cadence.it_interval.tv_nsec = long(intervalMs % 1000) * 1000000L;
        cadence.it_value = cadence.it_interval;
        return timerfd_settime(fd, 0, &cadence, nullptr) == 0;
    }

    KernelTimer(int fd, unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
        : fd_(fd),
          pacer_(
              intervalMs, std::move(tick), [fd](unsigned paceMs) { Arm(fd, paceMs); }, pacing),
          notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Expired(); });
    }

    void Expired()
    {
        std::uint64_t expirations = 0;
        if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0)
            return;
        pacer_.Tick();  // however many intervals passed, one tick
    }

    int fd_;
    Pacer pacer_;
    QSocketNotifier notifier_;
};
#endif

class QtTimer final : public TimerSource {
public:
    QtTimer(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
        : pacer_(
              intervalMs, std::move(tick), [this](unsigned paceMs) { timer_.start(int(paceMs)); }, pacing)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { pacer_.Tick(); });
        timer_.start(int(intervalMs));
    }

    unsigned Pace() const override { return unsigned(timer_.interval()); }

private:
    QTimer timer_;
    Pacer pacer_;
};

}  // namespace

// A kernel timer where there is one, else Qt's.
std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
#ifdef __linux__
    if (auto source = KernelTimer::Open(intervalMs, tick, pacing))
        return source;
#endif
    return std::make_unique<QtTimer>(intervalMs, std::move(tick), pacing);
}
