#pragma once
#include <memory>

#include "platform/TComponent.h"

class TimerSource;

// Ticks on the GUI thread while enabled, interval > 0 and a handler is set;
// it is armed as soon as all three hold. A refused timer raises
// EOutOfResources "Not enough timers available".
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

private:
    void UpdateTimer();
    void Tick();

    unsigned interval_ = 1000;
    bool enabled_ = true;
    bool inTick_ = false;
    TNotifyEvent onTimer_;
    std::unique_ptr<TimerSource> source_;
};
