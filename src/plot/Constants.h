#pragma once
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the curve is computed in the 80-bit extended format");

// Ten decimal digits of pi, not pi itself: the program's degrees-to-radians
// factor. Its extended significand is C90FDAA2922A7E48.
inline constexpr long double PiValue = 3.141592654L;

// Five degrees by PiValue, rounded twice (5 * PiValue, then / 180). That ends
// the significand in ...A924, one unit above the nearest extended value to
// 3.141592654 / 36.
inline constexpr long double ParamStep = 5.0L * PiValue / 180.0L;

inline constexpr int AxisMargin = 10;
