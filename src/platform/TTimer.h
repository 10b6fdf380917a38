#pragma once
#include <memory>

#include "platform/TComponent.h"

class TimerSource;

// Ticks on the GUI thread while enabled, interval > 0 and a handler is set;
// it is armed as soon as all three hold. A refused timer raises
// EOutOfResources "Not enough timers available". Ticks also come inside
// modal loops, one at a time; a late tick comes once, missed ones are not
// made up, and there are never more ticks than whole intervals.
//
// Ticks that change nothing on the screen are paced down, as a desktop's own
// timers coalesce: after TimerSource::QuietTicksBeforeIdle (1,000) ticks in
// a row in which no pixel of any canvas took another colour, an interval finer
// than TimerSource::IdlePaceMs (16 ms) ticks only every 16 ms. The next
// changed pixel, in a tick or anywhere else, brings the interval back at
// once, so a handler whose every tick changes the picture always gets its
// interval, and a program whose screen does not change rests. Drawing over
// a line in its own colour, or a zero-length line, changes nothing.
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
