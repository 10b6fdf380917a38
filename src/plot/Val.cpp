#include "plot/Val.h"

#include "rtl/SysUtils.h"

#include <array>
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
constexpr std::array<Extended, 20> ExactPowers = [] {
    std::array<Extended, 20> powers{};
    std::uint64_t p = 1;
    for (Extended& power : powers) {
        power = Extended(p);
        p *= 10;
    }
    return powers;
}();

// The extended value nearest to 10^n = 5^n 2^n, from 5^n in full: 5^4096
// has 9,510 bits, held in 32-bit words, least significant first.
constexpr Extended NearestPowerOfTen(int n)
{
    std::array<std::uint32_t, 300> words{};
    std::size_t size = 1;
    words[0] = 1;
    for (int left = n; left > 0;) {
        const int step = left < 13 ? left : 13;  // 5^13 still fits in 32 bits
        std::uint64_t factor = 1;
        for (int i = 0; i < step; ++i)
            factor *= 5;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint64_t product = words[i] * factor + carry;
            words[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            words[size++] = static_cast<std::uint32_t>(carry);
        left -= step;
    }
    // The top four words, and whether anything below them is set.
    ExtendedWide top = 0;
    const std::size_t kept = size < 4 ? size : 4;
    for (std::size_t i = 0; i < kept; ++i)
        top = (top << 32) | words[size - 1 - i];
    bool below = false;
    for (std::size_t i = 0; i + kept < size; ++i)
        below = below || words[i] != 0;
    const auto shift = static_cast<std::int32_t>(32 * (size - kept));
    return Extended::Round(false, top, n + shift, below);
}

// 10^16, 10^32, ..., 10^4096, each the nearest extended value.
constexpr Extended BinaryPowers[] = {
    NearestPowerOfTen(16),   NearestPowerOfTen(32),   NearestPowerOfTen(64),
    NearestPowerOfTen(128),  NearestPowerOfTen(256),  NearestPowerOfTen(512),
    NearestPowerOfTen(1024), NearestPowerOfTen(2048), NearestPowerOfTen(4096),
};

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

    Extended Value()
    {
        Fold();
        return value_;
    }

private:
    void Fold()
    {
        if (pendingDigits_ == 0)
            return;
        // Leading zeros cost no arithmetic: 0 x 10^n + digits is the digits,
        // exactly. The groups still start where they would, so a long text
        // is rounded at the same places either way.
        if (pending_ != 0 || nonZero_) {
            value_ = nonZero_ ? value_ * ExactPowers[pendingDigits_] + Extended(pending_) : Extended(pending_);
            nonZero_ = true;
        }
        pending_ = 0;
        pendingDigits_ = 0;
        if (value_.IsInf())
            throw EOverflow();
    }

    Extended value_;
    bool nonZero_ = false;  // once a digit other than 0 has been folded in
    std::uint64_t pending_ = 0;
    int pendingDigits_ = 0;
};

// Multiplies or divides by 10^|power| one binary digit of |power| at a time.
// Going up, every step only grows the value, so an infinite step means the
// result is out of range; going down, every step stays above the result, so
// no step underflows before the result itself does.
Extended ScaleByPowerOfTen(Extended value, std::int64_t power)
{
    const bool down = power < 0;
    auto magnitude = static_cast<std::uint64_t>(down ? -power : power);
    auto apply = [&](Extended factor) {
        value = down ? value / factor : value * factor;
        if (value.IsInf())
            throw EOverflow();
    };
    apply(ExactPowers[magnitude & 15]);
    magnitude >>= 4;
    for (const Extended factor : BinaryPowers) {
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
void Val(std::u16string_view text, Extended& value, int& code)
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

    const Extended digits = mantissa.Value();
    const std::int64_t power = exponent - fractionDigits;
    Extended magnitude;
    if (digits == Extended()) {
        // Zero stays zero whatever the power: "0e6000" is 0, not infinity.
    } else if (power >= InfinitePower) {
        magnitude = Extended::Infinity();
    } else if (power <= -InfinitePower) {
        // Taken literally even where the digits would have lifted the value
        // back into range, e.g. a 1 followed by 4900 zeros with "e-5120".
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
