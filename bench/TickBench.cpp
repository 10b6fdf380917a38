// The CPU cost of one tracer tick on a real 545 x 577 bitmap. The image is
// never shown, so its repaints cost nothing; what it gathers for a display
// frame is handed on every 16 ticks, as the frame timer would at 1 ms a tick
// (no event loop runs here). This is the tracer and the canvas alone. Run
// with QT_QPA_PLATFORM=offscreen (main sets it).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/TImage.h"
#include "plot/Constants.h"
#include "plot/PlotState.h"
#include "plot/Tracer.h"

namespace {

constexpr double Start = -70.0;

PlotState OpenGate()
{
    PlotState plot;
    plot.t = Start;
    plot.tUpper = (Extended(30) * PiValue / Extended(180)).ToDouble();
    plot.a = 200;
    return plot;
}

// Ticks from `from` until t passes `to`, over and over.
void RunTicks(benchmark::State& state, double from, double to)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 545, 577);
    image.Canvas();  // the bitmap exists before the first timed tick
    PlotState plot = OpenGate();
    plot.t = from;
    unsigned ticks = 0;
    for (auto _ : state) {
        TraceTick(plot, image);
        if (plot.t > to)
            plot.t = from;
        if (++ticks % 16 == 0)
            image.Refresh();
    }
    benchmark::DoNotOptimize(plot.t);
}

// The whole curve from -70 to +70: mostly short segments near the centre,
// as the program draws it.
void OpenGateTickWholeCurve(benchmark::State& state) { RunTicks(state, Start, -Start); }

// Only the two loops, where every segment has a length: the dearest ticks.
void OpenGateTickLoops(benchmark::State& state) { RunTicks(state, -3.0, 3.0); }

// The gate closed: the tick returns before it asks for the canvas.
void ClosedGateTick(benchmark::State& state)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 545, 577);
    PlotState plot;
    plot.t = Start;
    for (auto _ : state) {
        TraceTick(plot, image);
        benchmark::DoNotOptimize(plot);
    }
}

}  // namespace

BENCHMARK(OpenGateTickWholeCurve);
BENCHMARK(OpenGateTickLoops);
BENCHMARK(ClosedGateTick);

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
