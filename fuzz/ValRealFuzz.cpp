// Checks the real conversion against an oracle of its own: a state machine
// for the grammar, and the C library's strtold for the value.

#include "FuzzText.h"
#include "X87.h"

#include "plot/Val.h"
#include "rtl/SysUtils.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Text may end in Whole, Fraction or Exponent; ending in any other state leaves it incomplete.
// Dead is final. A point or an exponent mark needs no digit before it, so "." and "e5" are
// accepted with an empty mantissa.
enum class State { Blanks, Sign, Whole, Fraction, ExponentMark, ExponentSign, Exponent, Dead };

bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

State Next(State s, char16_t c)
{
    const bool sign = c == u'+' || c == u'-';
    const bool mark = c == u'e' || c == u'E';
    switch (s) {
    case State::Blanks:
        if (c == u' ')
            return State::Blanks;
        if (sign)
            return State::Sign;
        // What is neither blank nor sign is judged as if a sign had been read. The reverse does
        // not hold: after a sign a blank is Dead, so "- 1" stops at its second character.
        [[fallthrough]];
    case State::Sign:
    case State::Whole:
        if (Digit(c))
            return State::Whole;
        if (c == u'.')
            return State::Fraction;
        if (mark)
            return State::ExponentMark;
        return State::Dead;
    case State::Fraction:
        if (Digit(c))
            return State::Fraction;
        if (mark)
            return State::ExponentMark;
        return State::Dead;
    case State::ExponentMark:
        if (sign)
            return State::ExponentSign;
        [[fallthrough]];
    case State::ExponentSign:
    case State::Exponent: return Digit(c) ? State::Exponent : State::Dead;
    case State::Dead: break;
    }
    return State::Dead;
}

// The text taken apart but not evaluated: "-1.25e3" gives negative, digits "125", fractionDigits 2
// and exponent "3". After a rejection the fields keep what was read before the stop.
struct Reading {
    bool accepted = false;
    int code = 0;
    bool negative = false;
    std::string digits;  // mantissa digits, point dropped
    long long fractionDigits = 0;
    bool negativeExponent = false;
    std::string exponent;
};

Reading Read(const std::u16string& text)
{
    Reading r;
    State s = State::Blanks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const State next = Next(s, c);
        if (next == State::Dead) {
            // Positions count from 1, so "1x" gives code 2.
            r.code = static_cast<int>(i) + 1;
            return r;
        }
        if (next == State::Sign)
            r.negative = c == u'-';
        if (next == State::ExponentSign)
            r.negativeExponent = c == u'-';
        if (Digit(c) && (next == State::Whole || next == State::Fraction)) {
            r.digits += static_cast<char>(c);
            if (next == State::Fraction)
                ++r.fractionDigits;
        }
        if (next == State::Exponent)
            r.exponent += static_cast<char>(c);
        s = next;
    }
    // A text that ends too early is blamed on the position after its end: "1e" gives 3, the empty
    // text 1.
    r.accepted = s == State::Whole || s == State::Fraction || s == State::Exponent;
    r.code = r.accepted ? 0 : static_cast<int>(text.size()) + 1;
    return r;
}

// Leading zeros do not count but trailing ones do: "00120" gives 3, and 0.05, held as "005", gives
// 1.
std::size_t SignificantDigits(const std::string& digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : digits.size() - first;
}

std::int64_t OrderedBits(double x)
{
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? INT64_MIN - bits : bits;
}

// Within a few units in the last place of a double where the reference fits
// a double, and within a relative 2^-50 over the whole extended range, so
// that values a double cannot hold are checked too.
bool Close(long double value, long double reference)
{
    if (std::isinf(value) || std::isinf(reference))
        return false;
    if (std::fabs(reference) <= DBL_MAX) {
        const std::int64_t a = OrderedBits(static_cast<double>(value));
        const std::int64_t b = OrderedBits(static_cast<double>(reference));
        if ((a > b ? a - b : b - a) > 4)
            return false;
    }
    // The LDBL_MIN floor keeps the tolerance above zero when the reference is zero or denormal.
    return std::fabs(value - reference) <= std::ldexp(std::fmax(std::fabs(reference), LDBL_MIN), -50);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = FuzzText(data, size);
    const Reading r = Read(text);
    const std::size_t significant = SignificantDigits(r.digits);

    // The power of ten, clamped far beyond both cut-offs.
    long long power = 0;
    {
        const std::size_t first = r.exponent.find_first_not_of('0');
        // With leading zeros gone, length bounds the size: over 12 digits become 10^12, so stoll
        // cannot overflow. Taking off the fraction digits makes the mantissa a whole number:
        // "1.25e3" has power 3 - 2 = 1, that is 125e1.
        const std::string e = first == std::string::npos ? "0" : r.exponent.substr(first);
        long long magnitude = e.size() > 12 ? 1000000000000LL : std::stoll(e);
        power = (r.negativeExponent ? -magnitude : magnitude) - r.fractionDigits;
    }

    // What the value's decimal exponent allows: overflow for sure, not at
    // all, or too close to the edge of the extended range to call.
    enum class Overflow { No, Yes, Maybe } overflow = Overflow::No;
    // The extended range ends near 1.19e4932. A whole number of 4934 digits is beyond it, while
    // one of 4933 digits may lie on either side. This holds for rejected texts too, since their
    // digits are also gathered.
    if (significant >= 4934)
        overflow = Overflow::Yes;  // the digits alone
    else if (significant == 4933)
        overflow = Overflow::Maybe;
    else if (r.accepted && significant > 0 && power < 5120 && power > -5120) {
        // The exponent of the leading digit: 125 with power 1 gives 3 - 1 + 1 = 3, as in 1.25e3.
        const long long decimalExponent = static_cast<long long>(significant) - 1 + power;
        if (decimalExponent >= 4933)
            overflow = Overflow::Yes;
        else if (decimalExponent == 4932)
            overflow = Overflow::Maybe;
    }

    // Marker values: if Val throws, both must still be there afterwards.
    Extended result(7);
    int code = -7;
    bool threw = false;
    try {
        Val(text, result, code);
    } catch (const EOverflow&) {
        threw = true;
    }
    const long double value = ToX87(result);
    if (overflow == Overflow::Yes)
        FUZZ_CHECK(threw);
    if (overflow == Overflow::No)
        FUZZ_CHECK(!threw);
    if (threw) {
        FUZZ_CHECK(value == 7 && code == -7);
        return 0;
    }

    // The code is compared before the undecided range is left, so only the value goes unchecked
    // there.
    FUZZ_CHECK(code == r.code);
    if (overflow == Overflow::Maybe)
        return 0;

    if (!r.accepted) {
        // The mantissa digits as one whole number, nothing applied.
        const long double whole = r.digits.empty() ? 0 : std::strtold(r.digits.c_str(), nullptr);
        FUZZ_CHECK(!std::signbit(value));
        // Up to 19 digits stay below 2^64 and fit the 64-bit mantissa exactly, so no rounding is
        // allowed. Sign, point and exponent play no part: "-1.5x" must yield 15.
        if (significant <= 19)
            FUZZ_CHECK(value == whole);
        else
            FUZZ_CHECK(Close(value, whole));
        return 0;
    }

    // The sign bit is compared rather than the value, so "-0" has to give a negative zero.
    FUZZ_CHECK(std::signbit(value) == r.negative);
    // From 5120 on in either direction the power alone decides, whatever the digits: zero below,
    // infinity above, and neither by way of an exception.
    if (significant == 0 || power <= -5120) {
        FUZZ_CHECK(value == 0);
    } else if (power >= 5120) {
        FUZZ_CHECK(std::isinf(value));
    } else {
        const std::string decimal = r.digits + "e" + std::to_string(power);
        const long double magnitude = std::strtold(decimal.c_str(), nullptr);
        FUZZ_CHECK(Close(std::fabs(value), magnitude));
    }
    return 0;
}
