#include "plot/Val.h"

#include "ExtendedPrint.h"
#include "plot/StoreDouble.h"

#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Row label: ASCII as is, anything else as \uXXXX, long texts shortened.
std::string Label(std::u16string_view text)
{
    std::string label;
    for (char16_t c : text.substr(0, 40)) {
        if (c >= 0x20 && c < 0x7F) {
            label += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            label += buffer;
        }
    }
    if (text.size() > 40)
        label += "... (" + std::to_string(text.size()) + " units)";
    return "text \"" + label + "\"";
}

std::u16string Repeat(char16_t c, std::size_t count) { return std::u16string(count, c); }

struct RealCase {
    RealCase(std::u16string text, Extended value, int code) : text(std::move(text)), value(value), code(code) {}
    RealCase(std::u16string text, double value, int code) : RealCase(std::move(text), Extended(value), code) {}
    std::u16string text;
    Extended value;
    int code;
};

// The extended values nearest to 0.1 and 0.01: a quotient of exact
// integers, rounded once.
const Extended Tenth = Extended(1) / Extended(10);
const Extended Hundredth = Extended(1) / Extended(100);

void ExpectReal(const RealCase& row)
{
    SCOPED_TRACE(Label(row.text));
    Extended value(12345);
    int code = -1;
    ASSERT_NO_THROW(Val(row.text, value, code));
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(value.SignBit(), row.value.SignBit());
}

TEST(ValReal, AcceptedTexts)
{
    const RealCase rows[] = {
        {u"30", 30, 0},
        {u"1e2", 100, 0},
        {u"0.5", 0.5, 0},
        {u"  30", 30, 0},
        {u"+7", 7, 0},
        {u"-30", -30, 0},
        {u"007", 7, 0},
        {u"5.", 5, 0},
        {u".25", 0.25, 0},
        {u"1.5e1", 15, 0},
        {u"1E2", 100, 0},
        {u"1e+2", 100, 0},
        {u"25e-2", 0.25, 0},
        {u"-2.5E-1", -0.25, 0},
        {u"1e0000000000000000000000000000002", 100, 0},
        {u"12345678901234567890", Extended(std::uint64_t{12345678901234567890u}), 0},
        // An empty mantissa is zero.
        {u".", 0, 0},
        {u"-.", -0.0, 0},
        {u"e5", 0, 0},
        {u".e1", 0, 0},
        {u"-e-7", -0.0, 0},
        {u"0", 0, 0},
        {u"-0", -0.0, 0},
        {u"-0.000e-3", -0.0, 0},
    };
    for (const RealCase& row : rows)
        ExpectReal(row);
}

TEST(ValReal, RejectedTextsYieldTheirMantissaDigits)
{
    const RealCase rows[] = {
        // Stopped short: the position is one past the end.
        {u"", 0, 1},
        {u" ", 0, 2},
        {u"   ", 0, 4},
        {u"+", 0, 2},
        {u"-", 0, 2},
        {u"  -", 0, 4},
        {u"1e", 1, 3},
        {u"1e+", 1, 4},
        {u"-1.5e-", 15, 7},
        // A stray character; neither sign, point nor exponent is applied.
        {u"-12.5x", 125, 6},
        {u"1e5x", 1, 4},
        {u"30 ", 30, 3},
        {u"-5 ", 5, 3},
        {u"12,5", 12, 3},
        {u"abc", 0, 1},
        {u"1 2", 1, 2},
        {u"- 1", 0, 2},
        {u"--1", 0, 2},
        {u"+-1", 0, 2},
        {u"1..2", 1, 3},
        {u"1.2.3", 12, 4},
        {u"1ex", 1, 3},
        {u"1e2.5", 1, 4},
        {u"1e5e", 1, 4},
        {u"1e--1", 1, 4},
        {u"ee", 0, 2},
        {u"0x10", 0, 2},
        {u"inf", 0, 1},
        {u"nan", 0, 1},
        // Only the space counts as a blank, only ASCII digits as digits.
        {u"\t1", 0, 1},
        {u"1\t", 1, 2},
        {u"\u00A01", 0, 1},
        {u"1\u00A0", 1, 2},
        {u"\u0661", 0, 1},
        {u"1\u0661", 1, 2},
        {u"1\uFF10", 1, 2},
        {u"1\u0131", 1, 2},  // same low byte as "1"
        {u"\u0120"
         u"1",
         0, 1},  // same low byte as " "
        {u"\u22121", 0, 1},
        {std::u16string(u"1\0"
                        u"2",
                        3),
         1, 2},
    };
    for (const RealCase& row : rows)
        ExpectReal(row);
}

TEST(ValReal, OutOfRangeAndLongTexts)
{
    const RealCase rows[] = {
        {u"1e6000", Inf, 0},
        {u"-1e6000", -Inf, 0},
        {u"1e5120", Inf, 0},
        // Zero times any power of ten is zero, never infinity.
        {u"0e6000", 0, 0},
        {u"-0e6000", -0.0, 0},
        {u"-0e9999", -0.0, 0},
        {u"0.0e5121", 0, 0},
        {u"1e-6000", 0, 0},
        {u"-1e-6000", -0.0, 0},
        {u"1e-5120", 0, 0},
        // Powers of ten from -5120 down give zero even where the digits
        // would have lifted the value back into range (here to 1e-220).
        {u"1" + Repeat(u'0', 4900) + u"e-5120", 0, 0},
        // 100,000 units each; none may take quadratic time.
        {u"0." + Repeat(u'0', 99991) + u"1e99991", Tenth, 0},
        {u"0." + Repeat(u'0', 99997) + u"1", 0, 0},
        {Repeat(u' ', 99999) + u"5", 5, 0},
        {Repeat(u'0', 100000), 0, 0},
        {u"1e-" + Repeat(u'0', 99996) + u"2", Hundredth, 0},
        {u"1e" + Repeat(u'9', 99998), Inf, 0},
        {u"-1e-" + Repeat(u'9', 99996), -0.0, 0},
        {u"0e" + Repeat(u'9', 99998), 0, 0},
        {Repeat(u'1', 19) + Repeat(u' ', 99981), Extended(std::uint64_t{1111111111111111111u}), 20},
    };
    for (const RealCase& row : rows)
        ExpectReal(row);
}

TEST(ValReal, BeyondDoubleButWithinExtended)
{
    Extended value;
    int code = -1;
    ASSERT_NO_THROW(Val(u"1e400", value, code));
    EXPECT_EQ(code, 0);
    EXPECT_GT(value, Extended(DBL_MAX));
    EXPECT_NEAR((value / Extended(1e200) / Extended(1e200)).ToDouble(), 1.0, 1e-15);

    // Below the smallest normal extended value: a subnormal.
    ASSERT_NO_THROW(Val(u"-1e-4940", value, code));
    EXPECT_EQ(code, 0);
    EXPECT_LT(value, Extended());
    EXPECT_GT(value, -Extended::FromBits(1, std::uint64_t{1} << 63));
    EXPECT_EQ(value.SignExponent(), 0x8000);
}

// The largest double, 0x1.FFFFFFFFFFFFFp1023, is 43FE:FFFFFFFFFFFFF800 in
// the extended format; 43FE:FFFFFFFFFFFFFC00 lies halfway to 2^1024, and a
// double rounds that tie to even: to infinity. Only a true 64-bit
// significand lands a text on that midpoint; a wider one lands just below
// it and is stored as the largest double.
TEST(ValReal, AtTheLargestDouble)
{
    struct Row {
        std::u16string text;
        Extended value;
        bool overflows;  // when stored into a double
    };
    const Row rows[] = {
        {u"1.79769313486231580793728971405301e308", Extended::FromBits(0x43FE, 0xFFFFFFFFFFFFFC00u), true},
        {u"-1.79769313486231580793728971405301e308", Extended::FromBits(0xC3FE, 0xFFFFFFFFFFFFFC00u), true},
        {u"1.7976931348623158e308", Extended::FromBits(0x43FE, 0xFFFFFFFFFFFFFBAFu), false},
        {u"1.7976931348623157e308", Extended::FromBits(0x43FE, 0xFFFFFFFFFFFFF7ADu), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Label(row.text));
        Extended value;
        int code = -1;
        ASSERT_NO_THROW(Val(row.text, value, code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(value.SignExponent(), row.value.SignExponent());
        EXPECT_EQ(value.Significand(), row.value.Significand());
        if (row.overflows) {
            EXPECT_THROW(StoreDouble(value), EOverflow);
        } else {
            EXPECT_EQ(std::fabs(StoreDouble(value)), DBL_MAX);
        }
    }
}

TEST(ValReal, OverflowBeyondExtended)
{
    const std::u16string rows[] = {
        u"1e5000",
        u"-1e5000",
        u"1e4933",
        u"0.0001e4937",
        u"1e5119",
        // The digits alone overflow, whatever the exponent would do later.
        u"1" + Repeat(u'0', 5000) + u"e-5000",
        // Raised while reading the digits, before the stray character.
        Repeat(u'9', 5000) + u"x",
        u"-" + Repeat(u'9', 5000) + u".",
        Repeat(u'1', 100000),
    };
    for (const std::u16string& text : rows) {
        SCOPED_TRACE(Label(text));
        Extended value(12345);
        int code = -1;
        EXPECT_THROW(Val(text, value, code), EOverflow);
        EXPECT_EQ(value, Extended(12345));
        EXPECT_EQ(code, -1);
    }
}

// Distance in units of the last place between two doubles of any sign.
std::int64_t UlpDistance(double a, double b)
{
    auto ordered = [](double x) {
        std::int64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t x = ordered(a);
    const std::int64_t y = ordered(b);
    return x > y ? x - y : y - x;
}

TEST(ValReal, AgreesWithStrtoldWithinDoubleRange)
{
    const std::string rows[] = {
        "0.1",
        "0.2",
        "0.3",
        "-0.7",
        "3.141592654",
        "2.718281828459045235360287471352662497757",
        "123.456",
        "-987654.321e-3",
        "6.02214076e23",
        "1.602176634e-19",
        "9007199254740993",
        "123456789012345678901234567890",
        "0.000000000000000000000000000001",
        "1e308",
        "1.7976931348623157e308",
        "-1.7976931348623157e308",
        "1e-300",
        "2.2250738585072014e-308",
        "4.9406564584124654e-324",
        "1e-330",
        "0.3e-320",
        "." + std::string(200, '0') + "123456789",
        std::string(300, '7') + "e-10",
        std::string(4000, '3') + "e-3990",
        "0." + std::string(5000, '0') + "4e5000",
        "1" + std::string(4900, '0') + "e-" + std::string(95093, '0') + "4900",
    };
    for (const std::string& text : rows) {
        const std::u16string wide(text.begin(), text.end());
        SCOPED_TRACE(Label(wide));
        Extended value;
        int code = -1;
        ASSERT_NO_THROW(Val(wide, value, code));
        EXPECT_EQ(code, 0);
        const long double reference = std::strtold(text.c_str(), nullptr);
        EXPECT_LE(UlpDistance(value.ToDouble(), static_cast<double>(reference)), 2)
            << "value " << value.ToDouble() << ", reference " << static_cast<double>(reference);
    }
}

struct IntCase {
    std::u16string text;
    std::int32_t value;
    int code;
};

void ExpectInt(const IntCase& row)
{
    SCOPED_TRACE(Label(row.text));
    std::int32_t value = 12345;
    int code = -1;
    Val(row.text, value, code);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(code, row.code);
}

TEST(ValInt, AcceptedTexts)
{
    const IntCase rows[] = {
        {u"0", 0, 0},
        {u"200", 200, 0},
        {u"  42", 42, 0},
        {u"+7", 7, 0},
        {u"-12", -12, 0},
        {u"-0", 0, 0},
        {u"007", 7, 0},
        {u"2147483647", Int32Max, 0},
        {u"-2147483648", Int32Min, 0},
        {u"0000000000002147483647", Int32Max, 0},
        {u"$C8", 200, 0},
        {u"x1F", 31, 0},
        {u"X1f", 31, 0},
        {u"0x10", 16, 0},
        {u"0X10", 16, 0},
        {u"$0", 0, 0},
        {u" -x10", -16, 0},
        {u"+$a", 10, 0},
        {u"-$1", -1, 0},
        {u"$7FFFFFFF", Int32Max, 0},
        // Hex digits are read as 32 bits of two's complement, unchecked.
        {u"$FFFFFFFF", -1, 0},
        {u"-$FFFFFFFF", 1, 0},
        {u"$80000000", Int32Min, 0},
        {u"-$80000000", Int32Min, 0},
        {u"$00000000000000001", 1, 0},
        {Repeat(u'0', 99999) + u"7", 7, 0},
        {Repeat(u' ', 99998) + u"-1", -1, 0},
    };
    for (const IntCase& row : rows)
        ExpectInt(row);
}

TEST(ValInt, RejectedTextsYieldTheirDigits)
{
    const IntCase rows[] = {
        // Stopped short: the position is one past the end.
        {u"", 0, 1},
        {u" ", 0, 2},
        {u"+", 0, 2},
        {u"-", 0, 2},
        {u"$", 0, 2},
        {u"x", 0, 2},
        {u"0x", 0, 3},
        {u" -0X", 0, 5},
        // A stray character; the sign is not applied.
        {u"12x", 12, 3},
        {u"-12x", 12, 4},
        {u"200.0", 200, 4},
        {u"1 ", 1, 2},
        {u"12 3", 12, 3},
        {u"1e2", 1, 2},
        {u"1,5", 1, 2},
        {u"--1", 0, 2},
        {u"- 1", 0, 2},
        {u"$G", 0, 2},
        {u"-$1G", 1, 4},
        {u"0xg", 0, 3},
        {u"00x1", 0, 3},
        {u"x-1", 0, 2},
        {u"$-1", 0, 2},
        {u"0b1", 0, 2},
        {u"0x1.", 1, 4},
        {u"\t1", 0, 1},
        {u"\u00A01", 0, 1},
        {u"1\u0661", 1, 2},
        {u"\uFF11", 0, 1},
        {u"1\u0131", 1, 2},  // same low byte as "1"
        {u"\u0124"
         u"1",
         0, 1},  // same low byte as "$"
    };
    for (const IntCase& row : rows)
        ExpectInt(row);
}

TEST(ValInt, OutOfRange)
{
    const IntCase rows[] = {
        // Checked at the end: the gathered bits read as signed.
        {u"2147483648", Int32Min, 11},
        {u"2147483649", -2147483647, 11},
        {u"-2147483649", Int32Max, 12},  // yields the negation, not the digits
        // A digit after a number above 214748364 is rejected at once.
        {u"2147483650", 214748365, 10},
        {u"4294967295", 429496729, 10},
        {u"99999999999", 999999999, 10},
        {u"21474836470", Int32Max, 11},
        {u"-21474836480", Int32Min, 12},
        // A ninth hex digit is rejected unless the first eight are zero.
        {u"$100000000", 268435456, 10},
        {u"-$100000000", 268435456, 11},
        {u"$FFFFFFFFF", -1, 10},
        {u"0x123456789", 305419896, 11},
    };
    for (const IntCase& row : rows)
        ExpectInt(row);
}

}  // namespace
