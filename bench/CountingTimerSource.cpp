// The timer source of the bench build: the system's, with every tick counted.
// The tick is classed as drawing by the switch as it stood before the tick.
#include "platform/TimerSource.h"

#include "BenchProbe.h"
#include "app/Unit1.h"

namespace {

std::unique_ptr<TimerSource> OpenCountingTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing)
{
    BenchProbe::Start();
    return OpenSystemTimerSource(
        intervalMs,
        [tick = std::move(tick)] {
            const bool drawing = Plot.tUpper > 0.0;
            tick();
            BenchProbe::Tick(drawing);
        },
        pacing);
}

// In place before the entry routine builds the window.
const bool installed = (SetTimerSourceFactory(OpenCountingTimerSource), true);

}  // namespace
