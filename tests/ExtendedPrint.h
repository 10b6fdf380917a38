#pragma once
// How GoogleTest shows an extended value in a failure: its bits, and the
// nearest double.

#include "plot/Extended.h"

#include <cstdio>
#include <ostream>

inline void PrintTo(const Extended& x, std::ostream* out)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX (%.17g)", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()), x.ToDouble());
    *out << buffer;
}
