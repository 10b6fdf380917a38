// The golden vectors: results of the extended type's operations and of the
// curve, recorded once from the x87 (tests/plot/golden/extended.txt, made
// with fuzz/ExtendedDiff.cpp --record). They need neither the x87 nor MPFR,
// so every build checks them, whatever its processor.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "plot/Constants.h"
#include "plot/Extended.h"
#include "plot/Lemniscate.h"

// Replays recorded arithmetic and compares the results as text. Each row holds an operation
// letter, two operands and the expected result; Compute turns the operands' hexadecimal bits into
// values, performs the operation and prints the outcome in the row's own notation. Working on bit
// patterns keeps decimal rounding out of the comparison and tells -0 from +0.
extern const char ExtendedGoldenText[];

namespace {

std::uint64_t Hex(const std::string& field) { return std::strtoull(field.c_str(), nullptr, 16); }

// "SSSS:MMMMMMMMMMMMMMMM"
Extended ExtendedField(const std::string& field)
{
    // The colon at index 4 is skipped: "3FFF:8000000000000000" gives sign and exponent 0x3FFF and
    // significand 2^63, which is 1.0.
    return Extended::FromBits(static_cast<std::uint16_t>(Hex(field.substr(0, 4))), Hex(field.substr(5)));
}

std::string Show(Extended x)
{
    char buffer[32];
    // Zero padding and upper case matter, because the result is compared with the row as a string.
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return buffer;
}
std::string Show(std::uint64_t u)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(u));
    return buffer;
}

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }
double Double(std::uint64_t bits) { return std::bit_cast<double>(bits); }

std::uint64_t Comparisons(Extended a, Extended b)
{
    // One bit per answer: equal finite operands set bits 0, 3 and 5, giving 0x29, while a NaN
    // beside a finite value sets only bit 1, giving 2.
    return unsigned{a == b} | unsigned{a != b} << 1 | unsigned{a < b} << 2 | unsigned{a <= b} << 3 |
        unsigned{a > b} << 4 | unsigned{a >= b} << 5 | unsigned{a.IsInf()} << 6 | unsigned{b.IsInf()} << 7;
}

// What this build computes for one row, written as the row writes its result.
std::string Compute(char op, const std::string& a, const std::string& b)
{
    switch (op) {
    case '+': return Show(ExtendedField(a) + ExtendedField(b));
    case '-': return Show(ExtendedField(a) - ExtendedField(b));
    case '*': return Show(ExtendedField(a) * ExtendedField(b));
    case '/': return Show(ExtendedField(a) / ExtendedField(b));
    case 'c': return Show(Comparisons(ExtendedField(a), ExtendedField(b)));
    case 'd': return Show(Bits(ExtendedField(a).ToDouble()));
    case 't': return Show(static_cast<std::uint64_t>(TruncToInt64(ExtendedField(a))));
    case 'D': return Show(Extended(Double(Hex(a))));
    case 'u': return Show(Extended(Hex(a)));
    // Narrowing through 32 unsigned bits restores the sign, so FFFFFFFF becomes -1.
    case 'i': return Show(Extended(static_cast<std::int32_t>(static_cast<std::uint32_t>(Hex(a)))));
    case 'x':
    case 'y': {
        const CurvePoint p =
            LemniscatePoint(static_cast<std::int32_t>(static_cast<std::uint32_t>(Hex(a))), Double(Hex(b)));
        return Show(op == 'x' ? p.x : p.y);
    }
    // The sum is formed in the extended type and rounded to double only at the end.
    case 's': return Show(Bits((ParamStep + Extended(Double(Hex(a)))).ToDouble()));
    default: return "unknown operation";
    }
}

}  // namespace

TEST(ExtendedGolden, EveryRecordedResult)
{
    std::istringstream text(ExtendedGoldenText);
    std::string line;
    std::map<char, int> rows;
    int mismatches = 0;
    for (int number = 1; std::getline(text, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string op, a, b, expected;
        // Rows for one-operand operations need a filler in the second column too, or the read
        // fails and ends the test.
        ASSERT_TRUE(fields >> op >> a >> b >> expected) << "line " << number << ": " << line;
        ++rows[op[0]];
        const std::string got = Compute(op[0], a, b);
        // The counter moves only on a mismatch; every one is counted, but just the first 20 are
        // printed.
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << "line " << number << ": " << line << "\n  this build gives " << got;
    }
    EXPECT_EQ(mismatches, 0);
    // Every operation is there, each with its full share of rows.
    for (const char op : std::string("+-*/cdtDuixys")) {
        SCOPED_TRACE(std::string("operation ") + op);
        // An operation with no rows reads as 0 here, so an empty or shortened table fails instead
        // of passing with nothing compared.
        EXPECT_GE(rows[op], op == 'x' || op == 'y' || op == 's' ? 700 : 600);
    }
}
