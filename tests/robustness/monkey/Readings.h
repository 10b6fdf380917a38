#pragma once
// What the two fields' texts should give, worked out here from the grammar
// alone, so that the monkey test does not judge the program by its own
// conversions. Magnitudes are compared through their decimal logarithm; a
// text too close to a limit to tell is "Unsure" and is not judged.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

enum class Verdict { Accepted, Rejected, Overflow, Unsure };
enum class ValueClass { Zero, Positive, Negative, PlusInfinity, MinusInfinity, Unknown };

struct TReading {
    Verdict verdict = Verdict::Unsure;
    ValueClass value = ValueClass::Unknown;  // accepted: what tUpper must be
    bool partialPositive = false;  // rejected: a non-zero digit came first
};

struct AReading {
    bool accepted = false;
    std::int32_t value = 0;
};

namespace readings {

inline bool Digit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

inline int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// log10 of the whole number the digits spell; -inf for zero.
inline double Log10Of(const QString& digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    if (i == digits.size())
        return -INFINITY;
    const qsizetype significant = digits.size() - i;
    const qsizetype lead = std::min<qsizetype>(significant, 17);
    double value = 0;
    for (qsizetype k = 0; k < lead; ++k)
        value = value * 10 + (digits[i + k].unicode() - u'0');
    return std::log10(value) + double(significant - lead);
}

constexpr double DoubleLimit = 308.2547;  // log10 of the largest double
constexpr double ExtendedLimit = 4932.0754;  // log10 of the largest extended real
constexpr double Margin = 0.05;

inline bool Near(double log10, double limit) { return std::fabs(log10 - limit) < Margin; }

// A rejected text yields its mantissa digits read so far as one whole number,
// which must still fit a double.
inline TReading Partial(const QString& mantissa)
{
    const double magnitude = Log10Of(mantissa);
    if (Near(magnitude, DoubleLimit))
        return {};
    if (magnitude > DoubleLimit)
        return {Verdict::Overflow};
    return {Verdict::Rejected, ValueClass::Unknown, magnitude > -INFINITY};
}

// Skips leading blanks and an optional sign; true for "-".
inline bool SkipBlanksAndSign(const QString& text, qsizetype& i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        return text[i++] == u'-';
    return false;
}

}  // namespace readings

// blanks* [+-]? digits* [. digits*] [(e|E) [+-]? digit+], not ending after
// the blanks or the sign.
inline TReading ReadT(const QString& text)
{
    using namespace readings;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    QString mantissa;
    if (i == n)
        return Partial(mantissa);
    qint64 fraction = 0;
    while (i < n && Digit(text[i]))
        mantissa += text[i++];
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && Digit(text[i]); ++i, ++fraction)
            mantissa += text[i];
    }
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            exponentNegative = text[i++] == u'-';
        const qsizetype first = i;
        for (; i < n && Digit(text[i]); ++i)
            exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), 1'000'000'000);
        if (i == first)
            return Partial(mantissa);
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return Partial(mantissa);

    const double digits = Log10Of(mantissa);
    if (digits == -INFINITY)
        return {Verdict::Accepted, ValueClass::Zero};
    if (Near(digits, ExtendedLimit))
        return {};
    if (digits > ExtendedLimit)
        return {Verdict::Overflow};
    const qint64 power = exponent - fraction;
    if (power >= 5120)
        return {Verdict::Accepted, negative ? ValueClass::MinusInfinity : ValueClass::PlusInfinity};
    if (power <= -5120)
        return {Verdict::Accepted, ValueClass::Zero};
    if (power < -4000 && digits > 100)
        return {};  // the order of scaling decides between zero and a tiny value
    const double magnitude = digits + double(power);
    if (Near(magnitude, DoubleLimit))
        return {};
    if (magnitude > DoubleLimit)
        return {Verdict::Overflow};
    if (magnitude > -300)
        return {Verdict::Accepted, negative ? ValueClass::Negative : ValueClass::Positive};
    if (magnitude < -330)
        return {Verdict::Accepted, ValueClass::Zero};  // below the smallest double even after scaling
    return {Verdict::Accepted, ValueClass::Unknown};
}

// blanks* [+-]? (($ | x | X | 0x | 0X) hexdigit+ | digit+): decimal from
// -2147483648 to 2147483647, hexadecimal up to FFFFFFFF read as 32 bits.
inline AReading ReadA(const QString& text)
{
    using namespace readings;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    const qsizetype first = i;
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = base == 16 ? HexDigit(text[i]) : (Digit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (d < 0)
            break;
        magnitude = std::min<quint64>(magnitude * base + d, quint64(1) << 40);
    }
    if (i == first || i != n)
        return {};
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu)
            return {};
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return {true, static_cast<std::int32_t>(negative ? 0u - bits : bits)};
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return {};
    return {true, static_cast<std::int32_t>(negative ? -qint64(magnitude) : qint64(magnitude))};
}
