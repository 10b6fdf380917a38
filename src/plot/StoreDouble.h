#pragma once
#include "plot/Extended.h"
#include "rtl/SysUtils.h"

// Stores an extended value into a double field. A finite value whose
// magnitude rounds beyond the largest double is a floating-point overflow,
// as the x87 store would report it; infinities pass through.
inline double StoreDouble(Extended value)
{
    const double stored = value.ToDouble();
    if (Extended(stored).IsInf() && !value.IsInf())
        throw EOverflow();
    return stored;
}
