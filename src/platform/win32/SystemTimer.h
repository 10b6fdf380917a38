#pragma once
// Layer-internal: the Windows timer behind TTimer, and the wait of the
// layer's message loops, which delivers its ticks.
#include <functional>
#include <memory>

#include "platform/TimerSource.h"

class Pacing;
struct tagMSG;

enum class WaitableTimerKind {
    // A high-resolution waitable timer (Windows 10 1803 and later).
    HighResolution,
    // A plain waitable timer, with the system's timer resolution raised to
    // 1 ms (timeBeginPeriod) while it exists.
    Periodic,
};

// A waitable timer that ticks on the thread that opened it; nullptr when the
// system refuses one of that kind. That thread's message loops deliver the
// ticks (TakeMessage); while the system runs a modal loop of its own on the
// thread (moving or sizing a window, a scroll bar's thumb, the system menu),
// a helper thread posts them to it instead.
std::unique_ptr<TimerSource> OpenWaitableTimerSource(WaitableTimerKind kind, unsigned intervalMs,
                                                     std::function<void()> tick, Pacing* pacing);

// The calling thread's next message, as GetMessageW gives it: false for
// WM_QUIT. While it waits, the ticks of the timers the thread opened are
// delivered, and between two messages any tick that has fallen due, so that
// a stream of messages holds no tick back.
bool TakeMessage(tagMSG& msg);

// Waits until the calling thread's queue holds a message, or `timeoutMs`
// passes (false then), delivering the ticks meanwhile; for loops that peek
// at the queue themselves.
bool AwaitMessage(unsigned timeoutMs);
