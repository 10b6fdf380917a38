#pragma once
#include <functional>
#include <memory>

class Pacing;

// A periodic tick on the GUI thread, also inside modal loops. A source never
// delivers more ticks than whole intervals have passed, and a late tick is
// delivered once: missed ticks are not made up. A source that wakes once a
// display frame for ticks finer than that (the page) delivers the ticks of
// the last frame one after another; what is owed from longer ago is not made
// up either.
//
// Like a desktop's own timers, a source coalesces ticks nobody uses: once
// QuietTicksBeforeIdle ticks in a row have passed without a changed pixel
// on any canvas (the pacing the source was opened with tells), an interval
// finer than IdlePaceMs is kept at IdlePaceMs instead, until the next changed
// pixel. IdlePaceMs is about the resolution of a classic desktop's
// default timer, one display frame. A source opened without pacing keeps its
// interval.
class TimerSource {
public:
    static constexpr unsigned IdlePaceMs = 16;
    // A second at a 1 ms interval. A curve that closes in on a point leaves
    // long runs of ticks that change no pixel before the next one does (for
    // t 360, a 200, about 200 near the start and over 1,000 before the last
    // pixel); paced down in those, the drawing would take many times as
    // long.
    static constexpr unsigned QuietTicksBeforeIdle = 1000;

    virtual ~TimerSource() = default;

    // The cadence the underlying timer keeps now: the interval asked for, or
    // IdlePaceMs.
    virtual unsigned Pace() const = 0;
};

// Opens a source ticking every intervalMs, or gives nullptr when the system
// refuses a timer.
using TimerSourceFactory =
    std::function<std::unique_ptr<TimerSource>(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)>;

// The system's source.
std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing);

// Every TTimer opens its source here: through the system's, unless a test or
// a benchmark has put another factory in its place.
std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing);

// Puts `factory` in place and returns the one before; an empty factory puts
// the system's back.
TimerSourceFactory SetTimerSourceFactory(TimerSourceFactory factory);
