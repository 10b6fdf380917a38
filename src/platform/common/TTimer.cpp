#include "platform/TTimer.h"

#include "platform/TApplication.h"
#include "platform/TimerSource.h"
#include "rtl/SysUtils.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() = default;

void TTimer::SetInterval(unsigned interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    UpdateTimer();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    source_.reset();
    if (enabled_ && interval_ != 0 && onTimer_) {
        // Paced by the application in force when the timer is armed; a timer
        // armed with none keeps its interval.
        source_ = OpenTimerSource(
            interval_, [this] { Tick(); }, Application ? &Application->DrawingPacing() : nullptr);
        if (!source_)
            throw EOutOfResources("Not enough timers available");
    }
}

void TTimer::Tick()
{
    // An error box opened by a tick runs a modal loop that keeps delivering
    // ticks; they wait until this one is done.
    if (inTick_ || !onTimer_)
        return;
    inTick_ = true;
    Application->Call([this] { onTimer_(this); });
    inTick_ = false;
}
