// Thirty-five million ticks of the tracer on a real 545 x 577 bitmap, with
// the geometry, the tracer and the drawing layer built under
// UndefinedBehaviorSanitizer (any report ends the run). After every tick t
// must be finite and larger than before, by one ParamStep give or take its
// last bit; the resident memory, sampled every million ticks, must stay
// flat once the first million has warmed everything up.
#include <QApplication>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/TImage.h"
#include "plot/Constants.h"
#include "plot/Tracer.h"

namespace {

// Every scale from both starting points: 14 runs of 2,500,000 ticks.
constexpr std::int32_t Scales[] = {0, 1, -1, 200, -200, INT32_MAX, INT32_MIN};
constexpr double Starts[] = {-70.0, -90.0};
constexpr long TicksPerRun = 2'500'000;

constexpr long SampleEvery = 1'000'000;
constexpr long AllowedGrowthKb = 4096;

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double Ulp(double v) { return std::nextafter(v, INFINITY) - v; }

// Far beyond anything a run reaches: the first power of two from which a
// tick no longer moves t, because ParamStep is below half a unit in t's last
// place there. Reported, not judged.
void ReportWhereTStopsAdvancing(TImage& image)
{
    for (int exponent = 40; exponent <= 60; ++exponent) {
        PlotState state{std::ldexp(1.0, exponent), 1.0, 200};
        const double before = state.t;
        TraceTick(state, image);
        if (!(state.t > before)) {
            std::printf("far out: from t = 2^%d (%.6g) a tick leaves t unchanged; from -70 that takes "
                        "about %.2g ticks\n",
                        exponent, before, (before + 70.0) / ParamStep.ToDouble());
            return;
        }
    }
    std::printf("far out: t still advances at 2^60\n");
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TImage image(nullptr);
    image.SetBounds(0, 0, 545, 577);

    using Clock = std::chrono::steady_clock;
    long ticks = 0;
    long baselineKb = -1, highestKb = -1;
    Clock::time_point lap = Clock::now();

    for (const double start : Starts) {
        for (const std::int32_t a : Scales) {
            PlotState state{start, 1.0, a};
            for (long i = 0; i < TicksPerRun; ++i) {
                const double before = state.t;
                TraceTick(state, image);
                const Extended step = Extended(state.t) - Extended(before);
                if (!std::isfinite(state.t) || !(state.t > before) ||
                    std::fabs((step - ParamStep).ToDouble()) > Ulp(state.t)) {
                    std::printf("FAIL: a = %" PRId32 ", from t = %g, tick %ld: t went from %.17g to %.17g\n", a, start,
                                i + 1, before, state.t);
                    return 1;
                }
                ++ticks;
                if (ticks % 4096 == 0)
                    QCoreApplication::processEvents();  // lets the image's repaint timer run
                if (ticks % SampleEvery == 0) {
                    const Clock::time_point now = Clock::now();
                    const long kb = ResidentKb();
                    std::printf("%5.1f M ticks  %6.0f ms per million  VmRSS %ld kB\n", ticks / 1e6,
                                std::chrono::duration<double, std::milli>(now - lap).count(), kb);
                    std::fflush(stdout);
                    lap = now;
                    if (baselineKb < 0)
                        baselineKb = kb;
                    highestKb = std::max(highestKb, kb);
                }
            }
            std::printf("a = %" PRId32 " from t = %g: t = %.17g after %ld ticks\n", a, start, state.t, TicksPerRun);
        }
    }

    std::printf("%ld ticks; VmRSS after the first million %ld kB, highest %ld kB\n", ticks, baselineKb, highestKb);
    ReportWhereTStopsAdvancing(image);
    if (highestKb - baselineKb > AllowedGrowthKb) {
        std::printf("FAIL: resident memory grew by %ld kB\n", highestKb - baselineKb);
        return 1;
    }
    return 0;
}
