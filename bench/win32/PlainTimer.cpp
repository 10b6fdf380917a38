// The floor for a Windows program that wakes every millisecond, for
// bench/win32/idle_cpu.sh: a plain window whose thread waits for a 1 ms
// high-resolution waitable timer and its queue in MsgWaitForMultipleObjectsEx,
// as the program's does, and draws nothing. Runs for SECONDS (argument 1,
// 20 by default), then prints its wake-ups a second.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

int main(int argc, char* argv[])
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"PlainTimer";
    RegisterClassW(&c);
    HWND window = CreateWindowW(c.lpszClassName, L"plain timer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, c.hInstance, nullptr);
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!window || !timer)
        return 1;
    LARGE_INTEGER due;
    due.QuadPart = -10000;
    SetWaitableTimer(timer, &due, 1, nullptr, nullptr, FALSE);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long long ticks = 0;
    for (;;) {
        const DWORD which = MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (which == WAIT_OBJECT_0) {
            ++ticks;
        } else {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        QueryPerformanceCounter(&now);
        const double elapsed = double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        if (elapsed >= seconds) {
            std::printf("%.0f wake-ups a second\n", double(ticks) / elapsed);
            return 0;
        }
    }
}
