#pragma once
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "the curve is computed in the 80-bit extended format");

// Ten decimal digits of pi, not pi itself: the program's degrees-to-radians
// factor. Its extended significand is C90FDAA2922A7E48.
inline constexpr long double PiValue = 3.141592654L;

// Five degrees by PiValue. 5 * PiValue is exact (the significand ends in
// three zero bits), so this is PiValue / 36 rounded once. It ends in ...A924,
// one unit above the nearest extended value to the decimal 3.141592654 / 36,
// because PiValue itself is not exactly 3.141592654.
inline constexpr long double ParamStep = 5.0L * PiValue / 180.0L;

inline constexpr int AxisMargin = 10;
