#pragma once
#include <functional>
#include <memory>

// A periodic tick on the GUI thread, also inside modal loops. A source never
// delivers more ticks than whole intervals have passed, and a late tick is
// delivered once: missed ticks are not made up.
//
// Like a desktop's own timers, a source coalesces ticks nobody uses: once
// QuietTicksBeforeIdle ticks in a row have asked for no drawing surface (see
// Pacing.h), an interval finer than IdlePaceMs is kept at IdlePaceMs instead,
// until anything asks for a drawing surface again. IdlePaceMs is about the
// resolution of a classic desktop's default timer, one display frame.
class TimerSource {
public:
    static constexpr unsigned IdlePaceMs = 16;
    static constexpr unsigned QuietTicksBeforeIdle = 50;

    virtual ~TimerSource() = default;

    // The cadence kept now: the interval asked for, or IdlePaceMs.
    virtual unsigned Pace() const = 0;
};

// nullptr when the system refuses a timer.
std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick);
