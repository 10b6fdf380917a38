#include "platform/TimerSource.h"

#include <utility>

#include "common/Pacer.h"
#include "web/EventLoop.h"

namespace {

// A timer of the page's loop, at the pace the common rules set. However
// late the loop comes to it, it ticks once, and the next tick is one pace
// after that: missed ticks are not made up.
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
        due += pace_;
        if (due <= now)
            due = now + pace_;
        pacer_.Tick();
    }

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
