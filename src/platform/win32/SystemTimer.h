#pragma once
// Layer-internal: the Windows timer behind TTimer, for the layer's own tests.
#include <functional>
#include <memory>

#include "platform/TimerSource.h"

class Pacing;

enum class WaitableTimerKind {
    // A high-resolution waitable timer (Windows 10 1803 and later).
    HighResolution,
    // A plain waitable timer, with the system's timer resolution raised to
    // 1 ms (timeBeginPeriod) while it exists.
    Periodic,
};

// A waitable timer on a thread of its own, which posts each expiry to the
// thread that opened it; nullptr when the system refuses one of that kind.
std::unique_ptr<TimerSource> OpenWaitableTimerSource(WaitableTimerKind kind, unsigned intervalMs,
                                                     std::function<void()> tick, Pacing* pacing);
