// The extended type's rules at the points where a fault would hide: ties,
// the sticky bit, subnormals, overflow, the double's limits, truncation.
// Each expected value is worked out by hand from the format; the x87 and
// MPFR check the same rules over millions of operands in the fuzzing step
// (fuzz/ExtendedDiff.cpp), and the golden vectors on every build.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>

#include "ExtendedPrint.h"
#include "X87.h"
#include "plot/Constants.h"
#include "plot/Extended.h"
#include "plot/Lemniscate.h"

namespace {

constexpr std::uint64_t Top = std::uint64_t{1} << 63;

// 2^power, exactly (normal or subnormal).
constexpr Extended Power(std::int32_t power) { return Extended::Round(false, 1, power, false); }
constexpr Extended Bits(std::uint16_t se, std::uint64_t m) { return Extended::FromBits(se, m); }

const Extended One(1);
const Extended Largest = Bits(0x7FFE, ~std::uint64_t{0});
const Extended SmallestNormal = Bits(0x0001, Top);
const Extended SmallestSubnormal = Bits(0x0000, 1);

void ExpectSame(Extended got, Extended expected)
{
    EXPECT_EQ(got.SignExponent(), expected.SignExponent()) << testing::PrintToString(got);
    EXPECT_EQ(got.Significand(), expected.Significand()) << testing::PrintToString(got);
}

}  // namespace

// The constants are formed while compiling.
static_assert(PiValue.Significand() == 0xC90FDAA2922A7E48u && PiValue.SignExponent() == 0x4000);
static_assert(ParamStep.Significand() == 0xB2B8C2579E5EA924u && ParamStep.SignExponent() == 0x3FFB);
static_assert(Power(-16445).SignExponent() == 0 && Power(-16445).Significand() == 1);

TEST(Extended, TiesGoToTheEvenNeighbour)
{
    struct Row {
        const char* name;
        Extended got, expected;
    };
    const Row rows[] = {
        // 1 + 2^-64 lies halfway between 1 and its successor, whose last bit is odd.
        {"1 + half a last place", One + Power(-64), One},
        {"successor of 1 + half a last place", (One + Power(-63)) + Power(-64), One + Power(-62)},
        {"just above the tie", One + (Power(-64) + Power(-126)), One + Power(-63)},
        // (1 + 2^-63) x 1.5 = 1.5 + 2^-63 + 2^-64: halfway above an odd significand.
        {"product at a tie, rounded up to even", Bits(0x3FFF, Top | 1) * Bits(0x3FFF, Top | (Top >> 1)),
         Bits(0x3FFF, 0xC000000000000002u)},
        {"product at a tie, rounded down to even", Bits(0x3FFF, Top | 3) * Bits(0x3FFF, Top | (Top >> 1)),
         Bits(0x3FFF, 0xC000000000000004u)},
        {"subnormal tie to zero", SmallestSubnormal / Extended(2), Extended()},
        {"subnormal tie up to two", Bits(0x0000, 3) / Extended(2), Bits(0x0000, 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSame(row.got, row.expected);
    }
}

// The smaller operand's bits far below the guard bit still decide a tie.
TEST(Extended, StickyBitsBelowTheGuard)
{
    // 1 - (2^-65 + 2^-128): just below the midpoint between 1 - 2^-64 and 1.
    const Extended below = Bits(0x3FBE, Top | 1);
    ExpectSame(One - below, Bits(0x3FFE, ~std::uint64_t{0}));
    // The same distance upward: just above the midpoint between 1 and 1 + 2^-63.
    ExpectSame(One + Bits(0x3FBF, Top | 1), One + Power(-63));
    // Far beyond the significand: only the sticky bit remains of it.
    ExpectSame(Bits(0x3FFF, Top | 1) - Power(-1000), Bits(0x3FFF, Top | 1));
    ExpectSame(One - Power(-1000), One);
    ExpectSame(One + Power(-1000), One);
    // A quotient whose remainder is all that keeps it off a tie: 1 / 3 has none.
    ExpectSame(One / Extended(3), Bits(0x3FFD, 0xAAAAAAAAAAAAAAABu));
    ExpectSame(Extended(2) / Extended(3), Bits(0x3FFE, 0xAAAAAAAAAAAAAAABu));
}

TEST(Extended, CancellationIsExact)
{
    ExpectSame(Extended(1.0000000000000002) - One, Power(-52));
    ExpectSame(One - One, Extended());
    EXPECT_FALSE((One - One).SignBit());  // an exact cancellation is +0
    EXPECT_TRUE((-Extended() - Extended()).SignBit());
    ExpectSame(SmallestNormal - Bits(0x0000, ~Top), SmallestSubnormal);
}

TEST(Extended, OverflowAndTheLargestValue)
{
    EXPECT_TRUE((Largest * Extended(2)).IsInf());
    EXPECT_TRUE((Largest + Bits(0x7FBE, Top)).IsInf());  // the tie rounds the odd largest value up
    ExpectSame(Largest + Bits(0x7FBD, Top), Largest);  // a quarter of a last place is dropped
    ExpectSame(Largest / Extended(2) * Extended(2), Largest);
    EXPECT_TRUE((-Largest - Largest).IsInf());
    EXPECT_TRUE((-Largest - Largest).SignBit());
    EXPECT_TRUE((One / Extended()).IsInf());
    EXPECT_TRUE((Extended::Infinity() - Extended::Infinity()).IsNaN());
    EXPECT_TRUE((Extended() * Extended::Infinity()).IsNaN());
}

TEST(Extended, Subnormals)
{
    ExpectSame(SmallestNormal / Extended(2), Bits(0x0000, Top >> 1));
    ExpectSame(Bits(0x0000, Top >> 1) * Extended(2), SmallestNormal);
    ExpectSame(SmallestSubnormal * Extended(3) / Extended(3), SmallestSubnormal);
    ExpectSame(Power(-16445), SmallestSubnormal);
    ExpectSame(SmallestSubnormal * (One / Extended(4)), Extended());
    ExpectSame(Bits(0x0000, ~Top) + SmallestSubnormal, SmallestNormal);
}

TEST(Extended, ConversionsIn)
{
    ExpectSame(Extended(std::numeric_limits<std::int32_t>::min()), Bits(0xC01E, Top));
    ExpectSame(Extended(std::int32_t{-1}), Bits(0xBFFF, Top));
    ExpectSame(Extended(~std::uint64_t{0}), Bits(0x403E, ~std::uint64_t{0}));
    ExpectSame(Extended(std::uint64_t{0}), Extended());
    ExpectSame(Extended(DBL_MAX), Bits(0x43FE, 0xFFFFFFFFFFFFF800u));
    ExpectSame(Extended(DBL_TRUE_MIN), Power(-1074));
    ExpectSame(Extended(-DBL_MIN), -Power(-1022));
    ExpectSame(Extended(-0.0), Bits(0x8000, 0));
    EXPECT_TRUE(Extended(std::numeric_limits<double>::infinity()).IsInf());
    EXPECT_TRUE(Extended(std::numeric_limits<double>::quiet_NaN()).IsNaN());
}

TEST(Extended, ConversionToDoubleRoundsOnce)
{
    struct Row {
        const char* name;
        Extended x;
        double expected;
    };
    const Row rows[] = {
        {"tie at 1 goes down to the even 1", One + Power(-53), 1.0},
        {"tie above an odd double goes up", One + Power(-52) + Power(-53), 1.0 + 0x1p-51},
        {"just above a tie", One + Power(-53) + Power(-63), 1.0 + 0x1p-52},
        {"the largest double", Bits(0x43FE, 0xFFFFFFFFFFFFF800u), DBL_MAX},
        {"just below the midpoint to 2^1024", Bits(0x43FE, 0xFFFFFFFFFFFFFBFFu), DBL_MAX},
        {"the midpoint to 2^1024", Bits(0x43FE, 0xFFFFFFFFFFFFFC00u), std::numeric_limits<double>::infinity()},
        {"beyond every double", Largest, std::numeric_limits<double>::infinity()},
        {"half the smallest subnormal: a tie to zero", Power(-1075), 0.0},
        {"a hair above it", Power(-1075) + Power(-1130), DBL_TRUE_MIN},
        {"a subnormal rounded once, not twice", Power(-1060) + Power(-1074) + Power(-1075), 0x1p-1060 + 0x1p-1073},
        {"the smallest normal double", Power(-1022), DBL_MIN},
        {"an extended subnormal", SmallestSubnormal, 0.0},
        {"negative zero", Bits(0x8000, 0), -0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(row.x.ToDouble()), std::bit_cast<std::uint64_t>(row.expected));
    }
}

TEST(Extended, TruncationToInt64)
{
    constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(TruncToInt64(Extended(-2.857)), -2);
    EXPECT_EQ(TruncToInt64(Extended(2.999)), 2);
    EXPECT_EQ(TruncToInt64(Power(-1)), 0);
    EXPECT_EQ(TruncToInt64(-Power(-16000)), 0);
    EXPECT_EQ(TruncToInt64(Bits(0x403C, ~std::uint64_t{0})), (std::int64_t{1} << 62) - 1);
    EXPECT_EQ(TruncToInt64(Power(63) - Power(-1)), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TruncToInt64(-Power(63)), Indefinite);
    EXPECT_EQ(TruncToInt64(Power(63)), Indefinite);
    EXPECT_EQ(TruncToInt64(Largest), Indefinite);
    EXPECT_EQ(TruncToInt64(-Extended::Infinity()), Indefinite);
    EXPECT_EQ(TruncToInt64(Extended() / Extended()), Indefinite);
}

TEST(Extended, ComparisonsAndNegation)
{
    const Extended zero, negativeZero = -zero, nan = zero / zero;
    EXPECT_TRUE(zero == negativeZero);
    EXPECT_FALSE(zero < negativeZero);
    EXPECT_TRUE(negativeZero.SignBit());
    EXPECT_TRUE(-One < SmallestSubnormal);
    EXPECT_TRUE(-Largest > -Extended::Infinity());
    EXPECT_TRUE(Bits(0x0000, Top - 1) < SmallestNormal);
    EXPECT_TRUE(-Bits(0x0000, Top - 1) > -SmallestNormal);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < One || nan <= One || nan > One || nan >= One);
    EXPECT_TRUE(Extended::Infinity().IsInf() && (-Extended::Infinity()).IsInf() && !Largest.IsInf());
}

#if LEMNISKATA_HAVE_X87 && defined(__GNUC__)
// Nothing in the core reads the floating-point unit's settings: with the
// x87 set to 53-bit significands and rounding toward zero, the core gives
// what the golden vectors hold.
TEST(Extended, IndependentOfTheX87ControlWord)
{
    unsigned short saved = 0;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    const unsigned short doubleTowardZero = 0x0E7F;
    __asm__ volatile("fldcw %0" : : "m"(doubleTowardZero));
    const CurvePoint p = LemniscatePoint(200, -70.0);
    const Extended step = ParamStep + Extended(-70.0);
    const Extended third = One / Extended(3);
    __asm__ volatile("fldcw %0" : : "m"(saved));

    ExpectSame(p.x, FromX87(200.0L * -70.0L * (70.0L * 70.0L + 1.0L) / (70.0L * 70.0L * 70.0L * 70.0L + 1.0L)));
    ExpectSame(step, FromX87(5.0L * 3.141592654L / 180.0L - 70.0L));
    ExpectSame(third, Bits(0x3FFD, 0xAAAAAAAAAAAAAAABu));
}
#endif
