#pragma once
#include <functional>
#include <memory>

// A periodic tick on the GUI thread, also inside modal loops. A source never
// delivers more ticks than whole intervals have passed, and a late tick is
// delivered once: missed ticks are not made up.
class TimerSource {
public:
    virtual ~TimerSource() = default;
};

// nullptr when the system refuses a timer.
std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick);
