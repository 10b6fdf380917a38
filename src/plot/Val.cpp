#include "plot/Val.h"

#include "rtl/SysUtils.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

int Position(std::size_t index) { return static_cast<int>(index + 1); }

std::size_t SkipBlanks(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

// Skips an optional sign at i; true for "-".
bool SkipSign(std::u16string_view text, std::size_t& i)
{
    if (i >= text.size() || (text[i] != u'+' && text[i] != u'-'))
        return false;
    return text[i++] == u'-';
}

// 10^0 to 10^19: 5^19 fits in 64 bits, so each is exact in the extended format.
constexpr std::array<long double, 20> ExactPowers = [] {
    std::array<long double, 20> powers{};
    long double p = 1;
    for (long double& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// 10^16, 10^32, ..., 10^4096, each the nearest extended value.
constexpr long double BinaryPowers[] = {1e16L, 1e32L, 1e64L, 1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

// A power of ten this large makes infinity, this small makes zero.
constexpr std::int64_t InfinitePower = 5120;

// Exponent digits stop counting here; any larger exponent is out of reach
// anyway, and the cap stays far above any text length, so subtracting the
// count of fraction digits still leaves the power on the right side of
// ±InfinitePower.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 58;

// The mantissa digits form one whole number. They are gathered nineteen at a
// time in an integer and only then folded into the extended value, so a long
// mantissa is rounded once per nineteen digits, not once per digit.
//
// An overflow is raised as soon as the whole number leaves the extended range
// (about 1.19e4932), even if the text turns out to be rejected later.
class Mantissa {
public:
    void Append(int digit)
    {
        pending_ = pending_ * 10 + static_cast<std::uint64_t>(digit);
        if (++pendingDigits_ == 19)
            Fold();
    }

    long double Value()
    {
        Fold();
        return value_;
    }

private:
    void Fold()
    {
        if (pendingDigits_ == 0)
            return;
        value_ = value_ * ExactPowers[pendingDigits_] + static_cast<long double>(pending_);
        pending_ = 0;
        pendingDigits_ = 0;
        if (std::isinf(value_))
            throw EOverflow();
    }

    long double value_ = 0;
    std::uint64_t pending_ = 0;
    int pendingDigits_ = 0;
};

// Multiplies or divides by 10^|power| one binary digit of |power| at a time.
// Going up, every step only grows the value, so an infinite step means the
// result is out of range; going down, every step stays above the result, so
// no step underflows before the result itself does.
long double ScaleByPowerOfTen(long double value, std::int64_t power)
{
    const bool down = power < 0;
    auto magnitude = static_cast<std::uint64_t>(down ? -power : power);
    auto apply = [&](long double factor) {
        value = down ? value / factor : value * factor;
        if (std::isinf(value))
            throw EOverflow();
    };
    apply(ExactPowers[magnitude & 15]);
    magnitude >>= 4;
    for (long double factor : BinaryPowers) {
        if (magnitude & 1)
            apply(factor);
        magnitude >>= 1;
    }
    return value;
}

}  // namespace

// Accepted: blanks, a sign, digits with at most one ".", an exponent with at
// least one digit, in that order, each optional, but the text may not end
// right after the blanks or the sign. So "-." and ".e1" give 0, while "" and
// " +" are rejected at one past their end.
//
// A rejected text yields its mantissa digits as one unsigned whole number:
// "-12.5e3x" gives 125, "1e" gives 1.
void Val(std::u16string_view text, long double& value, int& code)
{
    const std::size_t n = text.size();
    std::size_t i = SkipBlanks(text);
    const bool negative = SkipSign(text, i);

    Mantissa mantissa;
    auto reject = [&](std::size_t at) {
        value = mantissa.Value();
        code = Position(at);
    };
    if (i == n)
        return reject(n);

    for (; i < n && IsDigit(text[i]); ++i)
        mantissa.Append(text[i] - u'0');
    std::int64_t fractionDigits = 0;
    if (i < n && text[i] == u'.') {
        for (++i; i < n && IsDigit(text[i]); ++i) {
            mantissa.Append(text[i] - u'0');
            ++fractionDigits;
        }
    }

    std::int64_t exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        const bool negativeExponent = SkipSign(text, i);
        if (i == n || !IsDigit(text[i]))
            return reject(i);
        for (; i < n && IsDigit(text[i]); ++i) {
            if (exponent < ExponentCap)
                exponent = exponent * 10 + (text[i] - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return reject(i);

    const long double digits = mantissa.Value();
    const std::int64_t power = exponent - fractionDigits;
    long double magnitude;
    if (digits == 0) {
        // Zero stays zero whatever the power: "0e6000" is 0, not infinity.
        magnitude = 0;
    } else if (power >= InfinitePower) {
        magnitude = HUGE_VALL;
    } else if (power <= -InfinitePower) {
        // Taken literally even where the digits would have lifted the value
        // back into range, e.g. a 1 followed by 4900 zeros with "e-5120".
        magnitude = 0;
    } else {
        magnitude = ScaleByPowerOfTen(digits, power);
    }
    value = negative ? -magnitude : magnitude;
    code = 0;
}

// Accepted: blanks, a sign, then "$", "x", "X", "0x" or "0X" with at least
// one hex digit, or at least one decimal digit; nothing after.
//
// Decimal: "2147483648" is rejected at its end and yields the bits it
// gathered, -2147483648; "-2147483649" yields its negation in 32 bits,
// 2147483647. A digit is rejected outright once the number before it exceeds
// 214748364, so "21474836470" is rejected at its last "0".
// Hex: up to eight digits, read as two's complement: "$FFFFFFFF" is -1 and
// "-$FFFFFFFF" is 1, both accepted.
void Val(std::u16string_view text, std::int32_t& value, int& code)
{
    const std::size_t n = text.size();
    std::size_t i = SkipBlanks(text);
    const bool negative = SkipSign(text, i);
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    // Unsigned, so that the negation and the digit steps wrap without
    // undefined behaviour; C++20 defines the conversion back to int32 as
    // two's complement.
    std::uint32_t magnitude = 0;
    if (i == n) {
        value = 0;
        code = Position(n);
        return;
    }
    for (; i < n; ++i) {
        const int digit = hex ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - u'0' : -1);
        if (digit < 0 || magnitude > (hex ? 0xFFFFFFFu : 214748364u)) {
            value = static_cast<std::int32_t>(magnitude);
            code = Position(i);
            return;
        }
        magnitude = magnitude * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
    }

    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    value = static_cast<std::int32_t>(bits);
    const bool inRange = hex || magnitude <= (negative ? 2147483648u : 2147483647u);
    code = inRange ? 0 : Position(n);
}
