#include "win32/SystemTimer.h"

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "common/Pacer.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr UINT TickMessage = WM_APP + 1;
constexpr wchar_t TickWindowClass[] = L"LemniskataTimer";

class WaitableTimer;

// The timers a thread opened, which its message loops wait for, and the
// hook that tells when the system starts a modal loop of its own there.
struct ThreadTimers {
    std::vector<WaitableTimer*> timers;
    HHOOK hook = nullptr;
};
thread_local ThreadTimers threadTimers;

LONGLONG Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

LONGLONG TicksPerMs()
{
    static const LONGLONG perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return std::max<LONGLONG>(frequency.QuadPart / 1000, 1);
    }();
    return perMs;
}

// The timer is a synchronization timer: its expiries since it was last
// waited for count as one. Ticks finer than a display frame come in one
// batch a frame: the timer then expires once a frame (the first time one
// interval after it is armed), and the ticks that fell due since the last
// come one after another, each between two looks at the queue, by the
// common rule with a frame's backlog (NextDue). The screen after each frame
// is the one a tick every interval would give, at a frame's wake-ups. The thread that opened it waits for it in its
// message loops (TakeMessage) together with its queue, so that a tick costs
// one wake-up of that thread and no message. A late tick comes once, and
// there are never more ticks than whole intervals.
//
// The system's own modal loops (moving or sizing a window, tracking a
// scroll bar, the system menu) take the thread's messages without that wait.
// They all start from a system command, which a CBT hook sees: from then
// until the thread is back in a loop of the layer, a helper thread waits for
// the timer and posts each expiry to a hidden window, and those loops
// dispatch it. While one tick waits to be delivered, it posts no other.
class WaitableTimer final : public TimerSource {
public:
    static std::unique_ptr<WaitableTimer> Open(WaitableTimerKind kind, unsigned intervalMs, std::function<void()> tick,
                                               Pacing* pacing)
    {
        HANDLE timer = kind == WaitableTimerKind::HighResolution
            ? CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS)
            : CreateWaitableTimerW(nullptr, FALSE, nullptr);
        if (!timer)
            return nullptr;
        std::unique_ptr<WaitableTimer> source(
            new WaitableTimer(timer, kind == WaitableTimerKind::Periodic, intervalMs, std::move(tick), pacing));
        if (!source->Start())
            return nullptr;
        return source;
    }

    ~WaitableTimer() override { Stop(); }

    unsigned Pace() const override { return pace_; }

    HANDLE Handle() const { return timer_; }

    // The timer was found expired: its tick, now; once a frame, the first
    // tick the clock says is owed, if any.
    void Expired()
    {
        const LONGLONG now = Now();
        if (framed_) {
            if (now < due_)
                return;
            due_ = DueAfterNext(now);
        } else {
            due_ = now + LONGLONG(pace_) * TicksPerMs();
        }
        pacer_.Tick();  // last: the handler may stop this very timer
    }

    // Ticks of the last frame still to come, going by the clock.
    bool Owed(LONGLONG now) const { return framed_ && now >= due_; }
    // More than the next one.
    bool OwedAfterNext(LONGLONG now) const { return Owed(now) && DueAfterNext(now) <= now; }

    // Whether an expiry may be waiting by now, going by the clock.
    bool MayBeDue(LONGLONG now) const { return !framed_ && now >= due_; }
    void NotDueYet(LONGLONG now) { due_ = now + LONGLONG(pace_) * TicksPerMs(); }

    // The system starts a modal loop of its own: the helper takes over.
    void HandOver()
    {
        if (!handedOver_) {
            handedOver_ = true;
            SetEvent(takeOver_);
        }
    }

    // The thread is back in a loop of the layer: the helper stands by.
    void TakeBack()
    {
        if (handedOver_) {
            handedOver_ = false;
            SetEvent(standBy_);
        }
    }

private:
    WaitableTimer(HANDLE timer, bool raisedResolution, unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
        : timer_(timer),
          raisedResolution_(raisedResolution),
          pace_(intervalMs),
          pacer_(
              intervalMs, std::move(tick), [this](unsigned paceMs) { Arm(paceMs); }, pacing)
    {
        if (raisedResolution_)
            timeBeginPeriod(1);
    }

    bool Start()
    {
        static const bool registered = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = WindowProc;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = TickWindowClass;
            return RegisterClassExW(&c) != 0;
        }();
        if (!registered)
            return false;
        window_ = CreateWindowExW(0, TickWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        stop_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        takeOver_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        standBy_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!window_ || !stop_ || !takeOver_ || !standBy_ || !Arm(pace_))
            return false;
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        thread_ = CreateThread(nullptr, 0, Helper, this, 0, nullptr);
        if (!thread_)
            return false;
        SetThreadPriority(thread_, THREAD_PRIORITY_TIME_CRITICAL);
        if (threadTimers.timers.empty())
            threadTimers.hook = SetWindowsHookExW(WH_CBT, SystemCommandHook, nullptr, GetCurrentThreadId());
        threadTimers.timers.push_back(this);
        return true;
    }

    void Stop()
    {
        auto& timers = threadTimers.timers;
        if (const auto at = std::find(timers.begin(), timers.end(), this); at != timers.end()) {
            timers.erase(at);
            if (timers.empty() && threadTimers.hook) {
                UnhookWindowsHookEx(threadTimers.hook);
                threadTimers.hook = nullptr;
            }
        }
        if (thread_) {
            SetEvent(stop_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        CancelWaitableTimer(timer_);
        if (window_)
            DestroyWindow(window_);  // a tick still posted goes with it
        for (HANDLE event : {stop_, takeOver_, standBy_})
            if (event)
                CloseHandle(event);
        CloseHandle(timer_);
        if (raisedResolution_)
            timeEndPeriod(1);
    }

    // When the tick after the one due now falls due, on the performance
    // counter, by the common rule with a frame's backlog.
    LONGLONG DueAfterNext(LONGLONG now) const
    {
        return LONGLONG(
            NextDue(double(due_), double(pace_ * TicksPerMs()), double(now), double(FrameBacklogMs * TicksPerMs())));
    }

    // The first expiry one whole interval from now, then every interval, or
    // every frame for an interval finer than that.
    bool Arm(unsigned paceMs)
    {
        const bool framed = paceMs < FrameMs;
        LARGE_INTEGER due;
        due.QuadPart = -LONGLONG(paceMs) * 10000;  // relative, in 100 ns
        if (!SetWaitableTimer(timer_, &due, LONG(framed ? FrameMs : paceMs), nullptr, nullptr, FALSE))
            return false;
        pace_ = paceMs;
        framed_ = framed;
        due_ = Now() + LONGLONG(paceMs) * TicksPerMs();
        return true;
    }

    static LRESULT CALLBACK SystemCommandHook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_SYSCOMMAND)
            for (WaitableTimer* timer : threadTimers.timers)
                timer->HandOver();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static DWORD WINAPI Helper(void* self)
    {
        auto& source = *static_cast<WaitableTimer*>(self);
        const HANDLE standingBy[] = {source.stop_, source.takeOver_};
        const HANDLE posting[] = {source.stop_, source.standBy_, source.timer_};
        for (;;) {
            if (WaitForMultipleObjects(2, standingBy, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
                return 0;
            for (;;) {
                const DWORD which = WaitForMultipleObjects(3, posting, FALSE, INFINITE);
                if (which == WAIT_OBJECT_0 + 1)
                    break;
                if (which != WAIT_OBJECT_0 + 2)
                    return 0;
                if (!source.posted_.exchange(true))
                    PostMessageW(source.window_, TickMessage, 0, 0);
            }
        }
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == TickMessage) {
            if (auto* source = reinterpret_cast<WaitableTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
                source->posted_.store(false);
                // The rest of the frame's ticks come as messages of their
                // own, which go with the window if this tick ends the timer.
                if (source->OwedAfterNext(Now()) && !source->posted_.exchange(true))
                    PostMessageW(window, TickMessage, 0, 0);
                source->Expired();
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static constexpr unsigned FrameMs = TimerSource::IdlePaceMs;
    static constexpr unsigned FrameBacklogMs = FrameMs + 1;

    HANDLE timer_;
    const bool raisedResolution_;
    unsigned pace_;
    bool framed_ = false;
    Pacer pacer_;
    LONGLONG due_ = 0;  // when the next expiry is expected, on the performance counter
    bool handedOver_ = false;
    HWND window_ = nullptr;
    HANDLE stop_ = nullptr;
    HANDLE takeOver_ = nullptr;
    HANDLE standBy_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> posted_{false};
};

// The first timer that owes a tick of the last frame, or none.
WaitableTimer* OwingTimer(LONGLONG now)
{
    for (WaitableTimer* timer : threadTimers.timers)
        if (timer->Owed(now))
            return timer;
    return nullptr;
}

// Waits for the thread's queue and its timers, delivering each tick that
// comes, until the queue holds a message (true) or the time is up (false).
// The ticks a frame owes come one at a time, each after a look at the queue.
bool WaitForQueue(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        auto& timers = threadTimers.timers;
        for (WaitableTimer* timer : timers)
            timer->TakeBack();
        HANDLE handles[MAXIMUM_WAIT_OBJECTS - 1];
        const DWORD count = DWORD(std::min<std::size_t>(timers.size(), MAXIMUM_WAIT_OBJECTS - 1));
        for (DWORD i = 0; i < count; ++i)
            handles[i] = timers[i]->Handle();
        WaitableTimer* const owing = OwingTimer(Now());
        DWORD wait = owing ? 0 : timeoutMs;
        if (wait != 0 && timeoutMs != INFINITE) {
            const DWORD elapsed = GetTickCount() - start;
            wait = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
        }
        const DWORD which = MsgWaitForMultipleObjectsEx(count, handles, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (which == WAIT_TIMEOUT && owing) {
            owing->Expired();
            if (timeoutMs == 0)
                return false;
            continue;
        }
        if (which >= WAIT_OBJECT_0 + count)
            return which == WAIT_OBJECT_0 + count;  // a message, the time, or a failure
        // Straight back to the wait after the tick: it also returns at once
        // when a message has come meanwhile.
        timers[which - WAIT_OBJECT_0]->Expired();
        if (timeoutMs == 0)
            return false;
    }
}

// Between two messages, the ticks that the clock says may have fallen due,
// if their timers have indeed expired; each costs a look at its timer.
void DeliverDueTicks()
{
    const LONGLONG now = Now();
    if (WaitableTimer* owing = OwingTimer(now)) {
        owing->Expired();
        return;
    }
    auto& timers = threadTimers.timers;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        WaitableTimer* timer = timers[i];
        if (!timer->MayBeDue(now))
            continue;
        if (WaitForSingleObject(timer->Handle(), 0) != WAIT_OBJECT_0) {
            timer->NotDueYet(now);
            continue;
        }
        timer->Expired();
        return;  // the tick may have opened or closed timers
    }
}

}  // namespace

bool TakeMessage(tagMSG& msg)
{
    DeliverDueTicks();
    while (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        WaitForQueue(INFINITE);
    return msg.message != WM_QUIT;
}

bool AwaitMessage(unsigned timeoutMs)
{
    DeliverDueTicks();
    return WaitForQueue(timeoutMs);
}

std::unique_ptr<TimerSource> OpenWaitableTimerSource(WaitableTimerKind kind, unsigned intervalMs,
                                                     std::function<void()> tick, Pacing* pacing)
{
    return WaitableTimer::Open(kind, intervalMs, std::move(tick), pacing);
}

std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    if (auto source = OpenWaitableTimerSource(WaitableTimerKind::HighResolution, intervalMs, tick, pacing))
        return source;
    return OpenWaitableTimerSource(WaitableTimerKind::Periodic, intervalMs, std::move(tick), pacing);
}
