#pragma once
#include <cmath>

#include "rtl/SysUtils.h"

// Stores an extended value into a double field. A finite value whose
// magnitude rounds beyond the largest double is a floating-point overflow,
// as the x87 store would report it; infinities pass through.
inline double StoreDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value))
        throw EOverflow();
    return stored;
}
