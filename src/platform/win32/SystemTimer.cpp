#include "win32/SystemTimer.h"

#include <windows.h>

#include <mmsystem.h>

#include <atomic>

#include "common/Pacer.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr UINT TickMessage = WM_APP + 1;
constexpr wchar_t TickWindowClass[] = L"LemniskataTimer";

// The timer waits on a thread of its own and posts each expiry to a hidden
// window of the thread that opened it. A posted message is taken by every
// message loop of that thread, the modal ones of the boxes and of moving or
// sizing a window included, so ticks go on there. While one tick waits to be
// delivered, further expiries post nothing: a late tick comes once, and
// there are never more ticks than whole intervals.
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

    unsigned Pace() const override { return pace_.load(); }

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
        stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!window_ || !stop_ || !Arm(pace_.load()))
            return false;
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        thread_ = CreateThread(nullptr, 0, Wait, this, 0, nullptr);
        if (!thread_)
            return false;
        SetThreadPriority(thread_, THREAD_PRIORITY_TIME_CRITICAL);
        return true;
    }

    void Stop()
    {
        if (thread_) {
            SetEvent(stop_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        CancelWaitableTimer(timer_);
        if (window_)
            DestroyWindow(window_);  // a tick still posted goes with it
        if (stop_)
            CloseHandle(stop_);
        CloseHandle(timer_);
        if (raisedResolution_)
            timeEndPeriod(1);
    }

    // The first expiry one whole interval from now, then every interval.
    bool Arm(unsigned paceMs)
    {
        LARGE_INTEGER due;
        due.QuadPart = -LONGLONG(paceMs) * 10000;  // relative, in 100 ns
        if (!SetWaitableTimer(timer_, &due, LONG(paceMs), nullptr, nullptr, FALSE))
            return false;
        pace_.store(paceMs);
        return true;
    }

    static DWORD WINAPI Wait(void* self)
    {
        auto& source = *static_cast<WaitableTimer*>(self);
        const HANDLE events[] = {source.stop_, source.timer_};
        for (;;) {
            const DWORD which = WaitForMultipleObjects(2, events, FALSE, INFINITE);
            if (which != WAIT_OBJECT_0 + 1)
                return 0;
            if (!source.posted_.exchange(true))
                PostMessageW(source.window_, TickMessage, 0, 0);
        }
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == TickMessage) {
            if (auto* source = reinterpret_cast<WaitableTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
                source->posted_.store(false);
                source->pacer_.Tick();  // last: the handler may stop this very timer
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HANDLE timer_;
    const bool raisedResolution_;
    std::atomic<unsigned> pace_;
    Pacer pacer_;
    HWND window_ = nullptr;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> posted_{false};
};

}  // namespace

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
