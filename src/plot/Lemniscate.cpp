#include "plot/Lemniscate.h"

#include <cmath>
#include <cstdint>

namespace {

// x87 truncation semantics: a value outside the 64-bit range (or NaN) gives
// the "integer indefinite" 0x8000000000000000 rather than undefined behaviour.
std::int64_t TruncToInt64(long double v)
{
    constexpr long double Limit = 9223372036854775808.0L;  // 2^63
    const long double whole = std::trunc(v);
    if (whole >= -Limit && whole < Limit)
        return static_cast<std::int64_t>(whole);
    return INT64_MIN;
}

// 32-bit two's-complement arithmetic without signed overflow.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t Low32(std::int64_t v) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)); }

}  // namespace

CurvePoint LemniscatePoint(std::int32_t a, double t)
{
    const long double at = a;
    const long double tt = t;

    long double n = at * tt;
    long double s = tt * tt;
    s = 1.0L - s;
    n = n * s;
    long double d = tt * tt;
    d = d * tt;
    d = d * tt;
    d = d + 1.0L;
    const long double y = n / d;

    n = at * tt;
    s = tt * tt;
    s = s + 1.0L;
    n = n * s;
    d = tt * tt;
    d = d * tt;
    d = d * tt;
    d = d + 1.0L;
    const long double x = n / d;

    return {x, y};
}

PixelPoint ToPixel(long double x, long double y, std::int32_t cx, std::int32_t cy)
{
    const std::int32_t Y = Wrap(static_cast<std::uint32_t>(cy) - Low32(TruncToInt64(y)));
    const std::int32_t X = Wrap(static_cast<std::uint32_t>(cx) + Low32(TruncToInt64(x)));
    return {X, Y};
}
