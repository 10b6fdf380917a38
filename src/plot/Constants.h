#pragma once
#include <cstdint>

#include "plot/Extended.h"

// Ten decimal digits of pi, not pi itself: the program's degrees-to-radians
// factor, the extended value nearest to 3.141592654 (the quotient of two
// exact integers, rounded once). Its significand is C90FDAA2922A7E48.
inline constexpr Extended PiValue = Extended(std::uint64_t{3141592654}) / Extended(std::uint64_t{1000000000});

// Five degrees by PiValue. 5 * PiValue is exact (the significand ends in
// three zero bits), so this is PiValue / 36 rounded once. It ends in ...A924,
// one unit above the nearest extended value to the decimal 3.141592654 / 36,
// because PiValue itself is not exactly 3.141592654.
inline constexpr Extended ParamStep = Extended(5) * PiValue / Extended(180);

inline constexpr int AxisMargin = 10;
