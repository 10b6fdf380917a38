#pragma once
#include <cstdint>

#include "plot/Extended.h"

struct CurvePoint {
    Extended x;
    Extended y;
};

struct PixelPoint {
    std::int32_t X;
    std::int32_t Y;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// x = a t (1 + t^2) / (1 + t^4), y = a t (1 - t^2) / (1 + t^4), in extended
// precision with one rounding per operation, y first.
CurvePoint LemniscatePoint(std::int32_t a, double t);

// Curve origin at (cx, cy), y upward. Truncates toward zero and wraps modulo
// 2^32, as the drawing surface's coordinates do.
PixelPoint ToPixel(Extended x, Extended y, std::int32_t cx, std::int32_t cy);
