#include "platform/TimerSource.h"

#include <utility>

#include "common/Pacer.h"
#include "web/EventLoop.h"

namespace {

// A timer of the page's loop, at the pace the common rules set. The loop
// wakes once a display frame while ticks are finer than that, and the timer
// then delivers, one after another, the ticks that fell due since the frame
// before: the picture after each frame is the one a tick every millisecond
// would give. Ticks owed from longer ago than a frame (a stall, a tab in
// the background) are not made up.
class PageTimer final : public TimerSource, private EventLoop::Timer {
public:
    PageTimer(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
        : pace_(intervalMs),
          pacer_(
              intervalMs, std::move(tick), [this](unsigned paceMs) { Rearm(paceMs); }, pacing)
    {
        due = EventLoop::Now() + pace_;
        EventLoop::AddTimer(*this);
    }
    ~PageTimer() override { EventLoop::RemoveTimer(*this); }

    unsigned Pace() const override { return pace_; }

private:
    void Due(double now) override
    {
        due = NextDue(due, pace_, now, FrameBacklogMs);
        pacer_.Tick();
    }

    static constexpr double FrameBacklogMs = 17;

    void Rearm(unsigned paceMs)
    {
        pace_ = paceMs;
        due = EventLoop::Now() + pace_;
    }

    unsigned pace_;
    Pacer pacer_;
};

}  // namespace

std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    return std::make_unique<PageTimer>(intervalMs, std::move(tick), pacing);
}
