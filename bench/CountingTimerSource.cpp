// The timer source of the bench build: the real one, with every tick counted.
// The tick is classed as drawing by the switch as it stood before the tick.
#include "platform/TimerSource.h"

#include "BenchProbe.h"
#include "app/Unit1.h"

std::unique_ptr<TimerSource> OpenRealTimerSource(unsigned intervalMs, std::function<void()> tick);

std::unique_ptr<TimerSource> OpenTimerSource(unsigned intervalMs, std::function<void()> tick)
{
    BenchProbe::Start();
    return OpenRealTimerSource(intervalMs, [tick = std::move(tick)] {
        const bool drawing = Plot.tUpper > 0.0;
        tick();
        BenchProbe::Tick(drawing);
    });
}
