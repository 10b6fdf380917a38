#include "platform/TimerSource.h"

#include <QSocketNotifier>
#include <QTimer>
#include <utility>

#include "platform/Pacing.h"

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace {

// Hands the ticks of one source on and sets its pace: the interval asked for
// while ticks draw, IdlePaceMs after a run of ticks that drew nothing. A
// thousand idle wake-ups a second cost a desktop more than they are worth.
class Pacer final : private Sleeper {
public:
    // Paced by the application in force when the timer is armed; a timer
    // armed with none keeps its interval.
    Pacer(unsigned intervalMs, std::function<void()> tick, std::function<void(unsigned)> setPace)
        : interval_(intervalMs),
          tick_(std::move(tick)),
          setPace_(std::move(setPace)),
          pacing_(ApplicationPacing()),
          drawingsSeen_(pacing_ ? pacing_->DrawingCount() : 0)
    {
    }

    ~Pacer()
    {
        if (pacing_)
            pacing_->ForgetSleeper(*this);
    }

    // Whether anything drew since the tick before is settled first: the tick
    // itself comes last, since a handler may stop its own timer.
    void Tick()
    {
        if (pacing_) {
            if (const unsigned long drawings = pacing_->DrawingCount(); drawings != drawingsSeen_) {
                drawingsSeen_ = drawings;
                quietTicks_ = 0;
            } else if (++quietTicks_ == TimerSource::QuietTicksBeforeIdle && interval_ < TimerSource::IdlePaceMs) {
                pacing_->WakeOnDrawing(*this);
                setPace_(TimerSource::IdlePaceMs);
            }
        }
        tick_();
    }

private:
    void DrawingResumed() override
    {
        quietTicks_ = 0;
        setPace_(interval_);
    }

    const unsigned interval_;
    std::function<void()> tick_;
    std::function<void(unsigned)> setPace_;
    Pacing* const pacing_;
    unsigned long drawingsSeen_;
    unsigned quietTicks_ = 0;
};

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
        if (!Arm(fd, intervalMs)) {
            close(fd);
            return nullptr;
        }
        return std::unique_ptr<KernelTimer>(new KernelTimer(fd, intervalMs, std::move(tick)));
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

    KernelTimer(int fd, unsigned intervalMs, std::function<void()> tick)
        : fd_(fd),
          pacer_(intervalMs, std::move(tick), [fd](unsigned paceMs) { Arm(fd, paceMs); }),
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
    QtTimer(unsigned intervalMs, std::function<void()> tick)
        : pacer_(intervalMs, std::move(tick), [this](unsigned paceMs) { timer_.start(int(paceMs)); })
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

TimerSourceFactory& Factory()
{
    static TimerSourceFactory factory;  // empty: the system's
    return factory;
}

}  // namespace

std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick)
{
#ifdef __linux__
    if (auto source = KernelTimer::Open(intervalMs, tick))
        return source;
#endif
    return std::make_unique<QtTimer>(intervalMs, std::move(tick));
}

std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick)
{
    const TimerSourceFactory& factory = Factory();
    return factory ? factory(intervalMs, std::move(tick)) : OpenSystemTimerSource(intervalMs, std::move(tick));
}

TimerSourceFactory SetTimerSourceFactory(TimerSourceFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}
