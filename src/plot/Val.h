#pragma once
// Text-to-number conversions for the two input fields. The decimal separator
// is always "."; the locale plays no part. Each yields a value and an error
// position: 0 when the whole text was accepted, otherwise the 1-based index
// (in UTF-16 units) of the offending character, or one past the end when the
// text stopped short. A value is yielded in both cases.

#include <cstdint>
#include <string_view>

#include "plot/Extended.h"

// Throws EOverflow when the mantissa or the scaled result leaves the
// extended range. A power of ten of 5120 or more is no overflow: it gives
// infinity, or zero for a zero mantissa; -5120 or less gives zero.
void Val(std::u16string_view text, Extended& value, int& code);

void Val(std::u16string_view text, std::int32_t& value, int& code);
