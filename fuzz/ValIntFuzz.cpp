// Checks the integer conversion against 128-bit arithmetic: a text is
// accepted exactly when its number fits (decimal: a signed 32-bit value;
// hex: eight digits' worth, read as two's complement), and a rejected text
// yields the digits gathered up to the digit-count limit.

#include "FuzzText.h"

#include "plot/Val.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

int DigitValue(char16_t c, int base)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

std::int32_t Wrap(__int128 x)
{
    const __int128 m = ((x % 0x100000000) + 0x100000000) % 0x100000000;
    return static_cast<std::int32_t>(m >= 0x80000000 ? m - 0x100000000 : m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = FuzzText(data, size);
    const std::u16string_view v = text;
    const std::size_t n = v.size();

    std::size_t i = std::min(v.find_first_not_of(u' '), n);
    const bool negative = i < n && v[i] == u'-';
    if (i < n && (v[i] == u'-' || v[i] == u'+'))
        ++i;
    int base = 10;
    if (v.substr(i).starts_with(u"0x") || v.substr(i).starts_with(u"0X")) {
        base = 16;
        i += 2;
    } else if (i < n && (v[i] == u'$' || v[i] == u'x' || v[i] == u'X')) {
        base = 16;
        i += 1;
    }
    const std::size_t firstDigit = i;
    while (i < n && DigitValue(v[i], base) >= 0)
        ++i;
    const bool wellFormed = i == n && i > firstDigit;

    // Exact value of all the digits, saturated far above 2^32.
    __int128 exact = 0;
    for (std::size_t j = firstDigit; j < i; ++j)
        exact = std::min<__int128>(exact * base + DigitValue(v[j], base), __int128{1} << 80);
    const __int128 signedExact = negative ? -exact : exact;
    const bool fits = base == 10 ? signedExact >= INT32_MIN && signedExact <= INT32_MAX : exact <= 0xFFFFFFFF;

    std::int32_t value = 7;
    int code = -7;
    Val(text, value, code);

    if (wellFormed && fits) {
        FUZZ_CHECK(code == 0);
        FUZZ_CHECK(value == Wrap(signedExact));
        return 0;
    }
    FUZZ_CHECK(code != 0);

    // Where reading stops: a digit after eight hex digits or after a decimal
    // number above 214748364, the first character that is no digit, or the
    // end of the text.
    const __int128 limit = base == 10 ? 214748364 : 0xFFFFFFF;
    __int128 gathered = 0;
    std::size_t stop = firstDigit;
    while (stop < i && gathered <= limit)
        gathered = gathered * base + DigitValue(v[stop++], base);
    if (stop < i && gathered > limit) {
        FUZZ_CHECK(code == static_cast<int>(stop) + 1);
        FUZZ_CHECK(value == Wrap(gathered));
    } else if (stop < n) {
        FUZZ_CHECK(code == static_cast<int>(stop) + 1);
        FUZZ_CHECK(value == Wrap(gathered));
    } else {
        FUZZ_CHECK(code == static_cast<int>(n) + 1);
        // Only a decimal text read to its end can be out of range there;
        // "-2147483649" yields its negation.
        FUZZ_CHECK(value == Wrap(stop > firstDigit && negative ? -gathered : gathered));
    }
    return 0;
}
