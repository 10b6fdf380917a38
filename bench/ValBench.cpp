// The real conversion on the texts that cost the most: ten million digits
// that overflow (what a long paste into the t field brings), ten million
// digits that do not, and short texts for scale.
#include <benchmark/benchmark.h>

#include <string>

#include "plot/Val.h"
#include "rtl/SysUtils.h"

namespace {

void Convert(benchmark::State& state, const std::u16string& text)
{
    for (auto _ : state) {
        Extended value;
        int code = 0;
        try {
            Val(text, value, code);
        } catch (const EOverflow&) {
        }
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(code);
    }
}

const std::u16string Sevens(10000000, u'7');
const std::u16string ZerosThenOne = std::u16string(9999999, u'0') + u"1";
const std::u16string LongFraction = u"0." + std::u16string(9999990, u'0') + u"1e9999990";
const std::u16string Digits4900(4900, u'3');

}  // namespace

BENCHMARK_CAPTURE(Convert, ten_million_sevens_overflow, Sevens)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, ten_million_zeros_then_1, ZerosThenOne)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, long_fraction_scaled_back, LongFraction)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, digits_4900, Digits4900)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert, t_30, std::u16string(u"30"));
BENCHMARK_CAPTURE(Convert, largest_double_midpoint, std::u16string(u"1.79769313486231580793728971405301e308"));

BENCHMARK_MAIN();
