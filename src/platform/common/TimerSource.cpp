/*
 * Slows a timer while nothing is drawn, and chooses the source that drives it. At each tick a
 * Pacer compares the drawing count with the last one it saw; after enough quiet ticks it enlists
 * with the Pacing and takes the idle pace, until DrawingResumed restores its interval.
 * OpenTimerSource uses the factory that was set, or else the system's source.
 */
#include "platform/TimerSource.h"

#include <utility>

#include "common/Pacer.h"

Pacer::Pacer(unsigned intervalMs, std::function<void()> tick, std::function<void(unsigned)> setPace, Pacing* pacing)
    : interval_(intervalMs),
      tick_(std::move(tick)),
      setPace_(std::move(setPace)),
      pacing_(pacing),
      drawingsSeen_(pacing ? pacing->DrawingCount() : 0)
{
}

Pacer::~Pacer()
{
    if (pacing_)
        pacing_->ForgetSleeper(*this);
}

void Pacer::Tick()
{
    if (pacing_) {
        if (const unsigned long drawings = pacing_->DrawingCount(); drawings != drawingsSeen_) {
            drawingsSeen_ = drawings;
            quietTicks_ = 0;
        } else if (++quietTicks_ == TimerSource::QuietTicksBeforeIdle && interval_ < TimerSource::IdlePaceMs) {
            // The count is tested for equality, so a quiet spell asks for the idle pace just once.
            pacing_->WakeOnDrawing(*this);
            setPace_(TimerSource::IdlePaceMs);
        }
    }
    tick_();
}

void Pacer::DrawingResumed()
{
    quietTicks_ = 0;
    setPace_(interval_);
}

// Steps from the due time, not from now, so lateness does not add up. With due 100, pace 20 and
// backlog 50, now 110 gives 120; now 500 gives 470, dropping the older ticks.
double NextDue(double dueMs, double paceMs, double nowMs, double backlogMs)
{
    const double next = dueMs + paceMs;
    return next > nowMs - backlogMs ? next : nowMs - backlogMs + paceMs;
}

namespace {

TimerSourceFactory& Factory()
{
    static TimerSourceFactory factory;  // empty: the system's
    return factory;
}

}  // namespace

std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    const TimerSourceFactory& factory = Factory();
    return factory ? factory(intervalMs, std::move(tick), pacing)
                   : OpenSystemTimerSource(intervalMs, std::move(tick), pacing);
}

TimerSourceFactory SetTimerSourceFactory(TimerSourceFactory factory)
{
    // Hands back the previous factory, so the caller can restore it.
    return std::exchange(Factory(), std::move(factory));
}
