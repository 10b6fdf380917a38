// The Windows program with its ticks counted, for bench/win32/run.sh: the
// system's timer source, and from the first tick that draws on, the count of
// ticks for BENCH_DRAW_SECONDS (3) seconds. Then it prints the ticks per
// second as a share of the 1,000 asked for, and ends the program.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "app/Unit1.h"
#include "platform/TApplication.h"
#include "platform/TimerSource.h"

namespace {

struct Count {
    LARGE_INTEGER start{};
    long long ticks = 0;
    bool done = false;
};

std::unique_ptr<TimerSource> OpenCountingTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    return OpenSystemTimerSource(
        intervalMs,
        [tick = std::move(tick)] {
            const bool drawing = Plot.tUpper > 0.0;
            tick();
            static Count count;
            if (!drawing || count.done)
                return;
            LARGE_INTEGER now, frequency;
            QueryPerformanceCounter(&now);
            QueryPerformanceFrequency(&frequency);
            if (count.ticks++ == 0) {
                count.start = now;
                return;
            }
            const char* limit = std::getenv("BENCH_DRAW_SECONDS");
            const double seconds = double(now.QuadPart - count.start.QuadPart) / double(frequency.QuadPart);
            if (seconds < (limit ? std::atof(limit) : 3.0))
                return;
            count.done = true;
            std::printf("ticks %lld in %.3f s: %.1f per second, %.3f of 1000\n", count.ticks - 1, seconds,
                        double(count.ticks - 1) / seconds, double(count.ticks - 1) / seconds / 1000.0);
            std::fflush(stdout);
            Application->Terminate();
        },
        pacing);
}

// In place before the entry routine builds the window.
const bool installed = (SetTimerSourceFactory(OpenCountingTimerSource), true);

}  // namespace
