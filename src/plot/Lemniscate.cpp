#include "plot/Lemniscate.h"

#include <cstdint>

namespace {

// 32-bit two's-complement arithmetic without signed overflow.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t Low32(std::int64_t v) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)); }

}  // namespace

CurvePoint LemniscatePoint(std::int32_t a, double t)
{
    const Extended at(a);
    const Extended tt(t);
    const Extended one(1);

    Extended n = at * tt;
    Extended s = tt * tt;
    s = one - s;
    n = n * s;
    Extended d = tt * tt;
    d = d * tt;
    d = d * tt;
    d = d + one;
    const Extended y = n / d;

    n = at * tt;
    s = tt * tt;
    s = s + one;
    n = n * s;
    d = tt * tt;
    d = d * tt;
    d = d * tt;
    d = d + one;
    const Extended x = n / d;

    return {x, y};
}

// TruncToInt64 gives the x87's "integer indefinite" 0x8000000000000000 for a
// value outside the 64-bit range, whose low 32 bits are zero.
PixelPoint ToPixel(Extended x, Extended y, std::int32_t cx, std::int32_t cy)
{
    const std::int32_t Y = Wrap(static_cast<std::uint32_t>(cy) - Low32(TruncToInt64(y)));
    const std::int32_t X = Wrap(static_cast<std::uint32_t>(cx) + Low32(TruncToInt64(x)));
    return {X, Y};
}
