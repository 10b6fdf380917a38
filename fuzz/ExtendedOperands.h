#pragma once
// Operands for the differential test of the extended type, from classes
// chosen to hit what random bits rarely do: exact ties and near-ties,
// sticky bits far below the guard bit, cancellation, subnormals, the edges
// of overflow, and the double's limits. Deterministic for a seed.

#include "plot/Extended.h"

#include <cstdint>

class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 32) * n >> 32); }
    bool Coin() { return Next() >> 63; }

    static constexpr int PairClasses = 12;
    static constexpr int ConversionClasses = 8;

    // A pair for +, -, * and / from class `c` (0 to PairClasses - 1).
    void Pair(int c, Extended& a, Extended& b)
    {
        switch (c) {
        case 0:  // anything finite, over the whole range
            a = Normal(Below(0x7FFE) + 1, Significand());
            b = Normal(Below(0x7FFE) + 1, Significand());
            break;
        case 1: {  // close exponents: carries and cancellation
            const std::uint32_t e = 100 + Below(0x7F00);
            a = Normal(e, Significand());
            b = Normal(e - 3 + Below(7), Coin() ? Significand() : Nudge(a.Significand()));
            break;
        }
        case 2: {  // a sum exactly halfway between two neighbours, or one unit either side
            const std::uint32_t e = 200 + Below(0x7E00);
            const int d = 1 + static_cast<int>(Below(66));
            a = Normal(e, Significand());
            std::uint64_t m = d >= 64 ? std::uint64_t{1} << 63 : (Significand() << d) | (std::uint64_t{1} << (d - 1));
            m |= std::uint64_t{1} << 63;
            b = Normal(e - static_cast<std::uint32_t>(d), Nudge(m));
            break;
        }
        case 3: {  // a tiny operand: only the sticky bit knows it is there
            const std::uint32_t e = 300 + Below(0x7D00);
            const std::uint64_t patterns[] = {std::uint64_t{1} << 63, ~std::uint64_t{0}, (std::uint64_t{1} << 63) | 1,
                                              Significand()};
            a = Normal(e, Coin() ? patterns[Below(4)] : Significand());
            b = Normal(e - 64 - Below(100), patterns[Below(4)]);
            break;
        }
        case 4: {  // products whose low half is exactly 2^63 or 2^62: ties, and near-ties
            const int i = static_cast<int>(Below(63));
            const int j = (Coin() ? 63 : 62) - i;
            a = Normal(1 + Below(0x7FFE), Nudge(LowestBitAt(i)));
            b = Normal(Bias() - 8000 + Below(16000), Nudge(LowestBitAt(j)));
            break;
        }
        case 5: {  // quotients a hair from halfway, or from a whole last place
            // With a < b the quotient's 64 bits are floor(a 2^64 / b), and
            // the remainder decides the rounding. a is solved for the
            // remainder wanted: a = r / 2^64 modulo the odd b.
            std::uint64_t bm = 0, am = 0;
            do {
                bm = Significand() | 1;
                const std::uint64_t remainders[] = {bm / 2, bm / 2 + 1, 1, bm - 1};
                am = MulMod(remainders[Below(4)], InversePowerOfTwo64(bm), bm);
            } while (!(am >> 63));
            a = Normal(Bias() - 4000 + Below(8000), am);
            b = Normal(Bias() - 4000 + Below(8000), bm);
            break;
        }
        case 6:  // subnormal operands, either or both
            a = Coin() ? Subnormal() : Normal(1 + Below(130), Significand());
            b = Coin() ? Subnormal() : Normal(1 + Below(130), Significand());
            break;
        case 7: {  // results at the bottom of the range: subnormal, or rounding to zero
            const std::uint32_t e = 1 + Below(Bias() + 60);
            a = Normal(e, Significand());
            if (Coin())  // the product's exponent near the bottom
                b = Normal(Clamp(std::int64_t{Bias()} - e - 64 + Below(130)), Significand());
            else  // the quotient's
                b = Normal(Clamp(std::int64_t{e} + Bias() - 64 + Below(130)), Significand());
            break;
        }
        case 8:  // largest finite values and overflow
            a = Normal(0x7FFE - Below(3), Coin() ? ~std::uint64_t{0} : Nudge(~std::uint64_t{0}));
            b = Coin() ? Normal(0x7FFE - Below(80), Nudge(~std::uint64_t{0}))
                       : Normal(Bias() + Below(3), Significand());
            break;
        case 9: {  // products and quotients near the top of the range
            const std::uint32_t e = Bias() + Below(Bias());
            a = Normal(e, Significand());
            b = Normal(Clamp(static_cast<std::int64_t>(0x7FFE + Bias()) - e - 2 + Below(5)), Significand());
            if (Coin())
                b = Normal(Clamp(static_cast<std::int64_t>(e) - Bias() - 0x7FFE + 2 * Bias() - 2 + Below(5)),
                           Significand());
            break;
        }
        case 10:  // zeros and infinities against anything
            a = Special();
            b = Coin() ? Special() : Normal(1 + Below(0x7FFE), Significand());
            if (Coin()) {
                const Extended t = a;
                a = b;
                b = t;
            }
            break;
        default:  // small integers and short fractions, as the curve and the conversions meet them
            a = Normal(Bias() - 70 + Below(140), Significand() & ~((std::uint64_t{1} << Below(64)) - 1));
            b = Normal(Bias() - 70 + Below(140), Significand() & ~((std::uint64_t{1} << Below(64)) - 1));
            break;
        }
        if (Coin())
            a = -a;
        if (Coin())
            b = -b;
    }

    // An extended value for the conversion to a double and the truncation,
    // from class `c` (0 to ConversionClasses - 1).
    Extended Single(int c)
    {
        Extended x;
        switch (c) {
        case 0: x = Normal(1 + Below(0x7FFE), Significand()); break;
        case 1: {  // a double's rounding: ties and near-ties of its 53 bits
            const std::uint64_t m = (Significand() & ~std::uint64_t{0x7FF}) | 0x400;
            x = Normal(Bias() - 1100 + Below(2200), Nudge(m));
            break;
        }
        case 2:  // the largest double, and the threshold of infinity beyond it
            x = Normal(Bias() + 1023 + Below(2) - (Coin() ? 0 : 1),
                       Nudge((Below(3) == 0 ? Significand() : ~std::uint64_t{0}) | 0x400));
            break;
        case 3:  // the double's subnormals and the threshold of zero
            x = Normal(Bias() - 1022 - Below(56), Nudge(Coin() ? Significand() : std::uint64_t{1} << 63));
            break;
        case 4:  // around 2^63, for the truncation
            x = Normal(Bias() + 62 + Below(2), Coin() ? Nudge(~std::uint64_t{0}) : Nudge(std::uint64_t{1} << 63));
            break;
        case 5:  // whole numbers and near them, for the truncation
            x = Normal(Bias() - 2 + Below(66), Nudge(Significand() & ~((std::uint64_t{1} << Below(64)) - 1)));
            break;
        case 6: x = Coin() ? Subnormal() : Special(); break;
        default: x = Normal(Bias() - 70 + Below(140), Significand()); break;
        }
        return Coin() ? -x : x;
    }

    // A double for the conversion into the extended format.
    double Double(int c)
    {
        std::uint64_t bits = Next();
        switch (c % 4) {
        case 0: break;
        case 1: bits &= 0x800FFFFFFFFFFFFFu; break;  // subnormal or zero
        case 2: bits = (bits & 0x800FFFFFFFFFFFFFu) | (std::uint64_t{0x7FE - Below(2)} << 52); break;  // largest
        default: bits = (bits & 0x800FFFFFFFFFFFFFu) | (std::uint64_t{Below(3) == 0 ? 0x7FFu : 1u} << 52); break;
        }
        if ((bits & 0x7FF0000000000000u) == 0x7FF0000000000000u)
            bits &= 0xFFF0000000000000u;  // infinity, not a NaN
        return std::bit_cast<double>(bits);
    }

    std::uint64_t Unsigned() { return Next() >> Below(64); }
    std::int32_t Int32()
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(Next() >> Below(33));
        return static_cast<std::int32_t>(Below(8) == 0 ? 0x80000000u + Below(3) : bits);
    }

    static constexpr std::uint32_t Bias() { return Extended::Bias; }

private:
    std::uint64_t Significand() { return Next() | (std::uint64_t{1} << 63); }

    // m itself, or one unit of the last place either side.
    std::uint64_t Nudge(std::uint64_t m)
    {
        switch (Below(4)) {
        case 0: return m == ~std::uint64_t{0} ? m : m + 1;
        case 1: return m == std::uint64_t{1} << 63 ? m : m - 1;
        default: return m;
        }
    }

    // A significand whose lowest set bit is bit i.
    std::uint64_t LowestBitAt(int i)
    {
        std::uint64_t m = i == 63 ? 0 : (Next() >> (63 - i)) << (i + 1);
        return m | (std::uint64_t{1} << i) | (std::uint64_t{1} << 63);
    }

    static std::uint64_t MulMod(std::uint64_t x, std::uint64_t y, std::uint64_t m)
    {
        return static_cast<std::uint64_t>(ExtendedWide{x} * y % m);
    }

    // 2^-64 modulo an odd m: (m + 1) / 2 is the inverse of 2, squared six times.
    static std::uint64_t InversePowerOfTwo64(std::uint64_t m)
    {
        std::uint64_t x = m / 2 + 1;
        for (int i = 0; i < 6; ++i)
            x = MulMod(x, x, m);
        return x;
    }

    static std::uint32_t Clamp(std::int64_t e)
    {
        return e < 1 ? 1 : e > 0x7FFE ? 0x7FFE : static_cast<std::uint32_t>(e);
    }

    static Extended Normal(std::uint32_t biased, std::uint64_t m)
    {
        return Extended::FromBits(static_cast<std::uint16_t>(Clamp(biased)), m | (std::uint64_t{1} << 63));
    }

    Extended Subnormal()
    {
        const std::uint64_t m = Next() >> (1 + Below(63));
        return Extended::FromBits(0, m == 0 ? 1 : m);
    }

    Extended Special()
    {
        switch (Below(3)) {
        case 0: return Extended();
        case 1: return Extended::Infinity();
        default:
            return Extended::FromBits(static_cast<std::uint16_t>(1 + Below(3)), Significand());  // smallest normals
        }
    }

    std::uint64_t state_;
};
