#pragma once
// Runs the test thread's window messages, as the program's loop does.
#include <windows.h>

#include <chrono>
#include <functional>

#include "win32/ModalBox.h"
#include "win32/Native.h"
#include "win32/SystemTimer.h"

// Runs the thread's messages until `done` holds or `ms` pass.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        AwaitMessage(5);  // the timers tick in here
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (PreTranslateKey(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}
