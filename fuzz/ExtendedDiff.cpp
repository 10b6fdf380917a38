// The extended type against two oracles, operation by operation and bit
// for bit: the x87's 80-bit long double, and MPFR at a precision of 64 bits
// with the extended exponent range and its subnormals.
//
//   extended_diff [PAIRS]           PAIRS per operation (default 10,000,000)
//   extended_diff --record FILE N   writes N golden vectors per operation,
//                                   as the x87 computes them, to FILE
//
// Exits 1 at the first disagreement, printing it. x86 only.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <mpfr.h>

#include "ExtendedOperands.h"
#include "X87.h"
#include "plot/Extended.h"

#if !LEMNISKATA_HAVE_X87
#error "the x87 is the oracle here"
#endif
// Draws operands from a seeded generator, computes each result with the extended type, the x87 and
// MPFR, and stops the run when they differ. For each operation, main makes a fresh OperandSource
// and hands Run a lambda; the lambda brings the three results to Extended values or raw bits,
// compares them, and calls Fail on a mismatch. One Mpfr object serves the whole run, and it has to
// exist before the first reference value because its constructor sets MPFR's exponent range. When
// recording, a row is written only after its comparison has passed; the curve rows at the end come
// from the x87 alone.
static_assert(sizeof(mp_limb_t) == 8, "one limb holds the 64-bit significand");

namespace {

// MPFR with the extended format's range: exponents as MPFR counts them
// (a significand in [1/2, 1)), from the smallest subnormal 2^-16445 up.
class Mpfr {
public:
    // The exponent range is MPFR's own state, not part of the three variables, so it holds for
    // every MPFR call that follows. With significands in [1/2, 1), the smallest subnormal 2^-16445
    // is 1/2 * 2^-16444, hence the lower limit; the upper one makes results from 2^16384 on
    // infinite.
    Mpfr()
    {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    // Frees what the constructor allocated. The object must not be copied, since both copies would
    // clear the same storage.
    ~Mpfr() { mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr)); }

    Extended Binary(char op, Extended a, Extended b)
    {
        Set(a_, a);
        Set(b_, b);
        int t = 0;
        switch (op) {
        case '+': t = mpfr_add(r_, a_, b_, MPFR_RNDN); break;
        case '-': t = mpfr_sub(r_, a_, b_, MPFR_RNDN); break;
        case '*': t = mpfr_mul(r_, a_, b_, MPFR_RNDN); break;
        default: t = mpfr_div(r_, a_, b_, MPFR_RNDN); break;
        }
        // The first rounding was to 64 bits, but a subnormal has fewer, and rounding twice can go
        // wrong. t tells on which side of the exact value the first rounding fell. If the exact
        // result is just under 1.5 units of the smallest subnormal and was rounded up to 1.5, t is
        // positive, so this gives 1 unit where a plain tie to even would give 2.
        mpfr_subnormalize(r_, t, MPFR_RNDN);
        return Get(r_);
    }

    unsigned Comparisons(Extended a, Extended b)
    {
        Set(a_, a);
        Set(b_, b);
        // C++'s != is true when an operand is a NaN, while mpfr_lessgreater_p is false then, so
        // the unordered case is added to match.
        return Mask(mpfr_equal_p(a_, b_), mpfr_lessgreater_p(a_, b_) || mpfr_unordered_p(a_, b_), mpfr_less_p(a_, b_),
                    mpfr_lessequal_p(a_, b_), mpfr_greater_p(a_, b_), mpfr_greaterequal_p(a_, b_), mpfr_inf_p(a_),
                    mpfr_inf_p(b_));
    }

    double ToDouble(Extended x)
    {
        Set(a_, x);
        return mpfr_get_d(a_, MPFR_RNDN);
    }

    // Rounds toward zero, and gives INT64_MIN for a NaN, an infinity or a value outside the range,
    // as X87Trunc does. The value -2^63 fits and gives the same number.
    std::int64_t Trunc(Extended x)
    {
        Set(a_, x);
        if (mpfr_nan_p(a_) || !mpfr_fits_intmax_p(a_, MPFR_RNDZ))
            return INT64_MIN;
        return static_cast<std::int64_t>(mpfr_get_sj(a_, MPFR_RNDZ));
    }

    // This and the two integer conversions are exact: a double has 53 significant bits and the
    // integers at most 64, and all lie far inside the normal range, so no subnormal step is
    // needed.
    Extended FromDouble(double d)
    {
        mpfr_set_d(r_, d, MPFR_RNDN);
        return Get(r_);
    }
    Extended FromUnsigned(std::uint64_t u)
    {
        mpfr_set_uj(r_, u, MPFR_RNDN);
        return Get(r_);
    }
    Extended FromInt32(std::int32_t i)
    {
        mpfr_set_si(r_, i, MPFR_RNDN);
        return Get(r_);
    }

    // Packs the answers into one number, so that a single != compares them all and a golden row
    // can hold them. The bool parameters turn any nonzero result of MPFR or a builtin into 1
    // before the shifts. For 1 against 2, ne, lt and le are set: 2 + 4 + 8 = 14; for equal finite
    // values the mask is 1 + 8 + 32 = 41.
    static unsigned Mask(bool eq, bool ne, bool lt, bool le, bool gt, bool ge, bool infA, bool infB)
    {
        return eq | ne << 1 | lt << 2 | le << 3 | gt << 4 | ge << 5 | infA << 6 | infB << 7;
    }

private:
    // Loads a value without rounding, as r has 64 bits of precision. The sign is applied
    // separately in each branch, because the significand is passed as an unsigned integer.
    static void Set(mpfr_ptr r, Extended x)
    {
        const bool negative = x.SignBit();
        const int biased = x.SignExponent() & 0x7FFF;
        if (biased == 0x7FFF) {
            if (x.IsInf())
                mpfr_set_inf(r, negative ? -1 : 1);
            else
                mpfr_set_nan(r);
        } else if (x.Significand() == 0) {
            // An integer 0 would become +0 and lose the sign of -0.
            mpfr_set_zero(r, negative ? -1 : 1);
        } else {
            // The significand is taken as a whole number, so 63 more is subtracted from the
            // exponent: for 1.0, 2^63 * 2^(16383 - 16383 - 63) = 1. Subnormals have a stored
            // exponent of 0 but the scale of exponent 1.
            mpfr_set_uj_2exp(r, x.Significand(), (biased == 0 ? 1 : biased) - 16383 - 63, MPFR_RNDN);
            if (negative)
                mpfr_neg(r, r, MPFR_RNDN);
        }
    }

    // The reverse of Set. NaN, infinity and zero must be dealt with first, since they have no
    // usable exponent or limb.
    static Extended Get(mpfr_srcptr r)
    {
        const std::uint16_t sign = mpfr_signbit(r) ? 0x8000 : 0;
        if (mpfr_nan_p(r))
            return Extended::FromBits(0xFFFF, 0xC000000000000000u);  // the x87's default
        if (mpfr_inf_p(r))
            return Extended::Infinity(sign != 0);
        if (mpfr_zero_p(r))
            return Extended::FromBits(sign, 0);
        // MPFR's significand is in [1/2, 1) and the format's in [1, 2), hence the -1. For 1.0
        // MPFR's exponent is 1, which gives 16383.
        const long biased = mpfr_get_exp(r) - 1 + 16383;
        // With 64 bits of precision the whole significand is this one limb, its top bit set, which
        // is just the format's layout.
        const std::uint64_t limb = r->_mpfr_d[0];
        if (biased >= 1)
            return Extended::FromBits(static_cast<std::uint16_t>(sign | biased), limb);
        // Subnormal: the limb moves down to the fixed scale of exponent 1. The smallest has MPFR
        // exponent -16444, so biased is -62 and 2^63 >> 63 leaves 1. No set bits are lost, because
        // Binary has already rounded to the bits that remain.
        return Extended::FromBits(sign, limb >> (1 - biased));
    }

    mpfr_t a_, b_, r_;
};

unsigned X87Comparisons(Extended x, Extended y)
{
    const long double a = ToX87(x), b = ToX87(y);
    return Mpfr::Mask(a == b, a != b, a<b, a <= b, a> b, a >= b, __builtin_isinf(a), __builtin_isinf(b));
}

unsigned OurComparisons(Extended a, Extended b)
{
    return Mpfr::Mask(a == b, a != b, a<b, a <= b, a> b, a >= b, a.IsInf(), b.IsInf());
}

// As the x87 truncates to a 64-bit integer: outside the range, "indefinite".
std::int64_t X87Trunc(Extended x)
{
    const long double v = ToX87(x);
    const long double whole = __builtin_truncl(v);
    // Both limits are exact in a long double. The upper one is excluded because 2^63 does not fit,
    // and a NaN fails both tests and falls through to INT64_MIN.
    if (whole >= -9223372036854775808.0L && whole < 9223372036854775808.0L)
        return static_cast<std::int64_t>(whole);
    return INT64_MIN;
}

long double X87Binary(char op, long double a, long double b)
{
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

Extended OurBinary(char op, Extended a, Extended b)
{
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

// Compares the encodings, not the values: +0 and -0 differ, and so do NaNs with different signs or
// payloads.
bool Same(Extended x, Extended y) { return x.SignExponent() == y.SignExponent() && x.Significand() == y.Significand(); }

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// One disagreement: what went in and what each side gave, as bits.
[[noreturn]] void Fail(const char* op, long i, const std::string& operands, const std::string& ours,
                       const std::string& x87, const std::string& mpfr)
{
    std::printf("extended_diff: %s disagrees at pair %ld\n  operands %s\n  ours %s\n  x87  %s\n  MPFR %s\n", op, i,
                operands.c_str(), ours.c_str(), x87.c_str(), mpfr.c_str());
    std::exit(1);
}

std::string Show(Extended x)
{
    char buffer[40];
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

// Golden vectors: one line each, "op operand operand result" in hex. An
// extended value is written as its sign and exponent, ":", its significand.
struct Recorder {
    // Null unless recording; main derives its record flag from it.
    std::FILE* file = nullptr;
    long perOperation = 0;
    // Operations with one operand pass "-" for b, so every row has four fields. The letters are
    // case-sensitive: 'd' is to double, 'D' from double.
    void Row(char op, const std::string& a, const std::string& b, const std::string& r) const
    {
        std::fprintf(file, "%c %s %s %s\n", op, a.c_str(), b.c_str(), r.c_str());
    }
};

// Fail ends the process from inside body, so the line below is reached only when every pair
// agreed.
template <typename Body> void Run(const char* name, long pairs, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < pairs; ++i)
        body(i);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("extended_diff: %-12s %ld, agreed (%.1f s)\n", name, pairs, seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    long pairs = 10000000;
    Recorder recorder;
    if (argc == 4 && std::strcmp(argv[1], "--record") == 0) {
        recorder.file = std::fopen(argv[2], "w");
        if (!recorder.file)
            return 2;
        recorder.perOperation = std::atol(argv[3]);
        pairs = recorder.perOperation;
        std::fprintf(recorder.file,
                     "# Golden vectors of the extended type, computed by the x87 (fuzz/ExtendedDiff.cpp --record).\n"
                     "# op a b result; extended values as SSSS:MMMMMMMMMMMMMMMM (sign and exponent, significand)\n");
    } else if (argc == 2) {
        pairs = std::atol(argv[1]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [PAIRS] | --record FILE N\n", argv[0]);
        return 2;
    }
    const bool record = recorder.file != nullptr;
    Mpfr mpfr;

    for (const char op : {'+', '-', '*', '/'}) {
        // Each operation has its own fixed seed, so a reported pair number comes up again in any
        // run long enough to reach it. Recording uses another seed, and so golden operands that
        // differ from those of a plain run.
        OperandSource source(0x5EED0000u + static_cast<unsigned char>(op) + (record ? 1u << 20 : 0u));
        const char name[] = {op, '\0'};
        Run(name, pairs, [&](long i) {
            Extended a, b;
            source.Pair(static_cast<int>(i % OperandSource::PairClasses), a, b);
            const Extended ours = OurBinary(op, a, b);
            const Extended x87 = FromX87(X87Binary(op, ToX87(a), ToX87(b)));
            const Extended reference = mpfr.Binary(op, a, b);
            // The operands are never NaNs, so one can only come from the operation, such as
            // infinity minus infinity. Our NaN must still match the x87's bit for bit; MPFR's has
            // no sign or payload to compare, so there it is enough that all three are NaNs.
            const bool nan = x87.IsNaN() && ours.IsNaN() && reference.IsNaN();
            if (!(Same(ours, x87) && (Same(ours, reference) || nan)))
                Fail(name, i, Show(a) + " " + Show(b), Show(ours), Show(x87), Show(reference));
            if (record)
                recorder.Row(op, Show(a), Show(b), Show(x87));
        });
    }

    {
        OperandSource source(0xC0A1u + (record ? 1u << 20 : 0u));
        Run("compare", pairs, [&](long i) {
            Extended a, b;
            source.Pair(static_cast<int>(i % OperandSource::PairClasses), a, b);
            if (i % 5 == 0)
                b = i % 10 == 0 ? a : -a;  // equal values, and +0 against -0
            const unsigned ours = OurComparisons(a, b), x87 = X87Comparisons(a, b), reference = mpfr.Comparisons(a, b);
            // Unary minus is checked here too, against the x87 alone.
            const bool negated = Same(FromX87(-ToX87(a)), -a);
            if (ours != x87 || ours != reference || !negated)
                Fail("compare", i, Show(a) + " " + Show(b), Show(ours), Show(x87), Show(reference));
            if (record)
                recorder.Row('c', Show(a), Show(b), Show(ours));
        });
    }

    {
        OperandSource source(0xD0B1u + (record ? 1u << 20 : 0u));
        Run("to double", pairs, [&](long i) {
            const Extended x = source.Single(static_cast<int>(i % OperandSource::ConversionClasses));
            const double ours = x.ToDouble();
            const double x87 = static_cast<double>(ToX87(x));
            const double reference = mpfr.ToDouble(x);
            const bool nan = ours != ours && x87 != x87 && reference != reference;
            if (Bits(ours) != Bits(x87) || (Bits(ours) != Bits(reference) && !nan))
                Fail("to double", i, Show(x), Show(Bits(ours)), Show(Bits(x87)), Show(Bits(reference)));
            if (record)
                recorder.Row('d', Show(x), "-", Show(Bits(x87)));
        });
    }

    {
        OperandSource source(0x7A0Cu + (record ? 1u << 20 : 0u));
        Run("trunc", pairs, [&](long i) {
            const Extended x = source.Single(static_cast<int>(i % OperandSource::ConversionClasses));
            // The x87's "indefinite" for values out of range is INT64_MIN, which all three return,
            // so those inputs need no exception.
            const std::int64_t ours = TruncToInt64(x), x87 = X87Trunc(x), reference = mpfr.Trunc(x);
            if (ours != x87 || ours != reference)
                Fail("trunc", i, Show(x), Show(static_cast<std::uint64_t>(ours)), Show(static_cast<std::uint64_t>(x87)),
                     Show(static_cast<std::uint64_t>(reference)));
            if (record)
                recorder.Row('t', Show(x), "-", Show(static_cast<std::uint64_t>(x87)));
        });
    }

    {
        OperandSource source(0xF0D0u + (record ? 1u << 20 : 0u));
        Run("from double", pairs, [&](long i) {
            const double d = source.Double(static_cast<int>(i));
            const Extended ours(d), x87 = FromX87(d), reference = mpfr.FromDouble(d);
            if (!Same(ours, x87) || !Same(ours, reference))
                Fail("from double", i, Show(Bits(d)), Show(ours), Show(x87), Show(reference));
            if (record)
                recorder.Row('D', Show(Bits(d)), "-", Show(x87));
        });
    }

    for (const bool wide : {true, false}) {
        OperandSource source((wide ? 0xF0E0u : 0xF0E1u) + (record ? 1u << 20 : 0u));
        Run(wide ? "from uint64" : "from int32", pairs, [&](long i) {
            // Both numbers are drawn on each turn, whichever is used, so wide alters the seed and
            // the choice but not how the source advances.
            const std::uint64_t u = source.Unsigned();
            const std::int32_t n = source.Int32();
            const Extended ours = wide ? Extended(u) : Extended(n);
            const Extended x87 = FromX87(wide ? static_cast<long double>(u) : static_cast<long double>(n));
            const Extended reference = wide ? mpfr.FromUnsigned(u) : mpfr.FromInt32(n);
            // Through uint32_t first, so that a negative number is not sign-extended: -1 is
            // written as 00000000FFFFFFFF.
            const std::string operand =
                wide ? Show(u) : Show(static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)));
            if (!Same(ours, x87) || !Same(ours, reference))
                Fail(wide ? "from uint64" : "from int32", i, operand, Show(ours), Show(x87), Show(reference));
            if (record)
                recorder.Row(wide ? 'u' : 'i', operand, "-", Show(x87));
        });
    }

    if (record) {
        // The curve and the tracer's step, as the x87 computes them, along
        // the tracer's path for a few scales.
        const long double step = 5.0L * 3.141592654L / 180.0L;
        for (const std::int32_t a : {200, -200, 1000, 7, INT32_MAX, INT32_MIN}) {
            for (const double start : {-70.0, -90.0}) {
                double t = start;
                for (int tick = 0; tick < 4200; ++tick) {
                    // The sum is formed in extended precision and rounded to a double once per
                    // tick. That rounded value is carried on, so the path depends on every earlier
                    // rounding and cannot be replaced by start + tick * step.
                    const double next = static_cast<double>(step + t);
                    // Every 67th tick is recorded, from 0 to 4154: 63 points for each scale and
                    // start. The ticks between still have to be computed to reach them.
                    if (tick % 67 == 0) {
                        const long double at = a, tt = t;
                        // Each operation rounds to 64 bits, so regrouping the factors here or in x
                        // could change the last bits of the golden values.
                        const long double y = at * tt * (1.0L - tt * tt) / (tt * tt * tt * tt + 1.0L);
                        const long double x = at * tt * (tt * tt + 1.0L) / (tt * tt * tt * tt + 1.0L);
                        recorder.Row('x', Show(static_cast<std::uint64_t>(static_cast<std::uint32_t>(a))),
                                     Show(Bits(t)), Show(FromX87(x)));
                        recorder.Row('y', Show(static_cast<std::uint64_t>(static_cast<std::uint32_t>(a))),
                                     Show(Bits(t)), Show(FromX87(y)));
                        recorder.Row('s', Show(Bits(t)), "-", Show(Bits(next)));
                    }
                    t = next;
                }
            }
        }
        std::fclose(recorder.file);
    }
    return 0;
}
