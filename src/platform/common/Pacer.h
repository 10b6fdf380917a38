#pragma once
// Layer-internal: the pacing rule every system timer source follows.
#include <functional>

#include "common/Pacing.h"
#include "platform/TimerSource.h"

// Hands the ticks of one source on and sets its pace: the interval asked for
// while ticks draw, IdlePaceMs after a run of ticks that drew nothing. A
// thousand idle wake-ups a second cost a desktop more than they are worth.
class Pacer final : private Sleeper {
public:
    // `setPace` re-arms the underlying timer. Without pacing the interval is
    // kept.
    Pacer(unsigned intervalMs, std::function<void()> tick, std::function<void(unsigned)> setPace, Pacing* pacing);
    ~Pacer();
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    // Whether anything drew since the tick before is settled first: the tick
    // itself comes last, since a handler may stop its own timer.
    void Tick();

private:
    void DrawingResumed() override;

    const unsigned interval_;
    std::function<void()> tick_;
    std::function<void(unsigned)> setPace_;
    Pacing* const pacing_;
    unsigned long drawingsSeen_;
    unsigned quietTicks_ = 0;
};

// When the tick after one that fell due at `dueMs` falls due, on a clock in
// milliseconds: one pace on, so that a source that comes late delivers the
// ticks it owes one after another; but never more than `backlogMs` behind
// `nowMs`: what was owed before that, as after a stall, is not made up. A
// backlog of 0 gives the classic rule, one late tick and then a whole pace.
// The page delivers its ticks once a display frame, with a frame's backlog.
double NextDue(double dueMs, double paceMs, double nowMs, double backlogMs);
