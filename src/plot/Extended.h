#pragma once
// The 80-bit extended real of the curve and the conversions, in integer
// arithmetic: a sign, a 15-bit exponent biased by 16383 and a 64-bit
// significand with an explicit integer bit, laid out as the x87 keeps it.
// Every operation rounds once to nearest, ties to even, with subnormals,
// infinities and overflow to infinity, and gives the x87's result bit for
// bit. It is the same code on every processor, so that the program draws
// the same pixels everywhere; nothing here depends on a floating-point
// unit or its settings.
//
// Invalid operations (infinity minus infinity, zero times infinity, 0 / 0,
// infinity / infinity) give the x87's default not-a-number; the core never
// performs one.

#include <bit>
#include <cstdint>

__extension__ typedef unsigned __int128 ExtendedWide;

class Extended {
public:
    static constexpr int Bias = 16383;
    static constexpr std::uint16_t MaxExponent = 0x7FFF;
    // The last place of a subnormal: 2^(1 - Bias - 63).
    static constexpr std::int32_t SubnormalLsb = 1 - Bias - 63;

    constexpr Extended() = default;  // +0
    explicit constexpr Extended(std::int32_t v)
    {
        const std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        *this = Round(v < 0, magnitude, 0, false);
    }
    explicit constexpr Extended(std::uint64_t v) { *this = Round(false, v, 0, false); }
    explicit constexpr Extended(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        const bool negative = bits >> 63;
        const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            *this = fraction == 0 ? Infinity(negative)
                                  : FromBits(Sign(negative) | MaxExponent, QuietBits | (fraction << 11));
        } else if (exponent == 0) {
            *this = Round(negative, fraction, -1074, false);  // zero or subnormal: exact here
        } else {
            *this = Round(negative, fraction | (std::uint64_t{1} << 52), exponent - 1075, false);
        }
    }

    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        Extended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    static constexpr Extended Infinity(bool negative = false)
    {
        return FromBits(Sign(negative) | MaxExponent, IntegerBit);
    }

    // The value m × 2^e, plus a non-zero tail below m's last place where
    // `inexact` is set, rounded once. The tail is only exact enough when m
    // reaches at least two bits below the rounded result's last place.
    static constexpr Extended Round(bool negative, ExtendedWide m, std::int32_t e, bool inexact)
    {
        if (m == 0)
            return FromBits(Sign(negative), 0);
        const Rounded r = RoundTo(m, e, inexact, 64, SubnormalLsb);
        if (r.m == 0)
            return FromBits(Sign(negative), 0);
        if (!(r.m >> 63))
            return FromBits(Sign(negative), r.m);  // subnormal: r.lsb is SubnormalLsb
        const std::int32_t biased = r.lsb + 63 + Bias;
        if (biased >= MaxExponent)
            return Infinity(negative);
        return FromBits(Sign(negative) | static_cast<std::uint16_t>(biased), r.m);
    }

    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool SignBit() const { return signExponent_ >> 15; }
    constexpr bool IsInf() const { return (signExponent_ & MaxExponent) == MaxExponent && significand_ == IntegerBit; }
    constexpr bool IsNaN() const { return (signExponent_ & MaxExponent) == MaxExponent && significand_ != IntegerBit; }

    // Rounded once to the double's 53 bits, its subnormals included; beyond
    // the largest double it is infinite.
    constexpr double ToDouble() const
    {
        const Parts p = Unpack();
        const std::uint64_t sign = std::uint64_t{p.negative} << 63;
        switch (p.kind) {
        case Kind::Zero: return std::bit_cast<double>(sign);
        case Kind::Inf: return std::bit_cast<double>(sign | 0x7FF0000000000000u);
        case Kind::NaN:
            return std::bit_cast<double>(sign | 0x7FF8000000000000u | ((significand_ >> 11) & 0x000FFFFFFFFFFFFFu));
        case Kind::Finite: break;
        }
        const Rounded r = RoundTo(p.m, p.e, false, 53, -1074);
        if (r.m >> 52) {
            const std::int32_t biased = r.lsb + 52 + 1023;
            if (biased >= 0x7FF)
                return std::bit_cast<double>(sign | 0x7FF0000000000000u);
            return std::bit_cast<double>(sign | (std::uint64_t(biased) << 52) | (r.m & 0x000FFFFFFFFFFFFFu));
        }
        return std::bit_cast<double>(sign | r.m);  // subnormal or zero
    }

    // Toward zero. Beyond the 64-bit range, and for infinities and
    // not-a-number, it is the x87's "integer indefinite", -2^63.
    friend constexpr std::int64_t TruncToInt64(Extended x)
    {
        const Parts p = x.Unpack();
        if (p.kind == Kind::Zero)
            return 0;
        if (p.kind != Kind::Finite || p.e >= 0)
            return INT64_MIN;  // at least 2^63, or not a number at all
        if (p.e <= -64)
            return 0;
        const std::uint64_t magnitude = p.m >> -p.e;
        return static_cast<std::int64_t>(p.negative ? 0u - magnitude : magnitude);
    }

    friend constexpr Extended operator-(Extended x)
    {
        x.signExponent_ ^= 0x8000;
        return x;
    }
    friend constexpr Extended operator+(Extended a, Extended b) { return Add(a, b, false); }
    friend constexpr Extended operator-(Extended a, Extended b) { return Add(a, b, true); }

    friend constexpr Extended operator*(Extended a, Extended b)
    {
        const Parts x = a.Unpack(), y = b.Unpack();
        const bool negative = x.negative != y.negative;
        if (x.kind == Kind::NaN || y.kind == Kind::NaN)
            return PropagateNaN(a, b);
        if (x.kind == Kind::Inf || y.kind == Kind::Inf) {
            if (x.kind == Kind::Zero || y.kind == Kind::Zero)
                return DefaultNaN();
            return Infinity(negative);
        }
        if (x.kind == Kind::Zero || y.kind == Kind::Zero)
            return FromBits(Sign(negative), 0);
        return Round(negative, ExtendedWide{x.m} * y.m, x.e + y.e, false);
    }

    friend constexpr Extended operator/(Extended a, Extended b)
    {
        const Parts x = a.Unpack(), y = b.Unpack();
        const bool negative = x.negative != y.negative;
        if (x.kind == Kind::NaN || y.kind == Kind::NaN)
            return PropagateNaN(a, b);
        if (x.kind == Kind::Inf)
            return y.kind == Kind::Inf ? DefaultNaN() : Infinity(negative);
        if (y.kind == Kind::Inf)
            return FromBits(Sign(negative), 0);
        if (y.kind == Kind::Zero)
            return x.kind == Kind::Zero ? DefaultNaN() : Infinity(negative);
        if (x.kind == Kind::Zero)
            return FromBits(Sign(negative), 0);
        // 65 or 66 quotient bits from the first division, two more from the
        // remainder, and whatever is left over as the tail.
        const ExtendedWide dividend = ExtendedWide{x.m} << 64;
        const ExtendedWide q = dividend / y.m;
        const ExtendedWide r = dividend % y.m;
        const ExtendedWide low = (r << 2) / y.m;
        const bool tail = (r << 2) % y.m != 0;
        return Round(negative, (q << 2) | low, x.e - y.e - 66, tail);
    }

    friend constexpr bool operator==(Extended a, Extended b) { return Compare(a, b) == Order::Equal; }
    friend constexpr bool operator!=(Extended a, Extended b) { return !(a == b); }
    friend constexpr bool operator<(Extended a, Extended b) { return Compare(a, b) == Order::Less; }
    friend constexpr bool operator>(Extended a, Extended b) { return Compare(a, b) == Order::Greater; }
    friend constexpr bool operator<=(Extended a, Extended b)
    {
        const Order o = Compare(a, b);
        return o == Order::Less || o == Order::Equal;
    }
    friend constexpr bool operator>=(Extended a, Extended b)
    {
        const Order o = Compare(a, b);
        return o == Order::Greater || o == Order::Equal;
    }

private:
    static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t QuietBits = IntegerBit | (std::uint64_t{1} << 62);

    enum class Kind { Zero, Finite, Inf, NaN };
    enum class Order { Less, Equal, Greater, Unordered };

    // A finite value is m × 2^e with m's top bit set.
    struct Parts {
        Kind kind;
        bool negative;
        std::int32_t e;
        std::uint64_t m;
    };

    struct Rounded {
        std::uint64_t m;
        std::int32_t lsb;  // the value is m × 2^lsb
    };

    static constexpr std::uint16_t Sign(bool negative) { return negative ? 0x8000 : 0; }
    static constexpr Extended DefaultNaN() { return FromBits(0xFFFF, QuietBits); }

    static constexpr Extended PropagateNaN(Extended a, Extended b)
    {
        // Of two, the one with the larger significand, quieted.
        Extended pick = a.IsNaN() ? a : b;
        if (a.IsNaN() && b.IsNaN() && (b.significand_ << 1) > (a.significand_ << 1))
            pick = b;
        pick.significand_ |= QuietBits;
        return pick;
    }

    constexpr Parts Unpack() const
    {
        const bool negative = SignBit();
        const std::int32_t biased = signExponent_ & MaxExponent;
        if (biased == MaxExponent)
            return {significand_ == IntegerBit ? Kind::Inf : Kind::NaN, negative, 0, significand_};
        if (significand_ == 0)
            return {Kind::Zero, negative, 0, 0};
        const int shift = std::countl_zero(significand_);
        const std::int32_t e = (biased == 0 ? SubnormalLsb : biased - Bias - 63) - shift;
        return {Kind::Finite, negative, e, significand_ << shift};
    }

    // Rounds m × 2^e (m > 0) to `bits` significant bits, with no last place
    // below 2^minLsb.
    static constexpr Rounded RoundTo(ExtendedWide m, std::int32_t e, bool inexact, int bits, std::int32_t minLsb)
    {
        const int top = 127 -
            (static_cast<std::uint64_t>(m >> 64) != 0 ? std::countl_zero(static_cast<std::uint64_t>(m >> 64))
                                                      : 64 + std::countl_zero(static_cast<std::uint64_t>(m)));
        std::int32_t drop = top - (bits - 1);
        if (minLsb - e > drop)
            drop = minLsb - e;
        if (drop <= 0)
            return {static_cast<std::uint64_t>(m << -drop), e + drop};

        const ExtendedWide kept = drop >= 128 ? 0 : m >> drop;
        const bool guard = drop <= 128 && ((m >> (drop - 1)) & 1);
        const bool rest = inexact || (drop - 1 >= 128 ? m != 0 : (m & ((ExtendedWide{1} << (drop - 1)) - 1)) != 0);
        ExtendedWide r = kept + (guard && (rest || (kept & 1)) ? 1 : 0);
        std::int32_t lsb = e + drop;
        if (r >> bits) {  // carried up to 2^bits
            r >>= 1;
            ++lsb;
        }
        return {static_cast<std::uint64_t>(r), lsb};
    }

    static constexpr Extended Add(Extended a, Extended b, bool subtract)
    {
        if (subtract)
            b = -b;
        Parts x = a.Unpack(), y = b.Unpack();
        if (x.kind == Kind::NaN || y.kind == Kind::NaN)
            return PropagateNaN(a, b);
        if (x.kind == Kind::Inf || y.kind == Kind::Inf) {
            if (x.kind == Kind::Inf && y.kind == Kind::Inf && x.negative != y.negative)
                return DefaultNaN();
            return x.kind == Kind::Inf ? a : b;
        }
        if (y.kind == Kind::Zero)
            return x.kind == Kind::Zero ? FromBits(Sign(x.negative && y.negative), 0) : a;
        if (x.kind == Kind::Zero)
            return b;

        if (x.e < y.e || (x.e == y.e && x.m < y.m)) {
            const Parts larger = y;
            y = x;
            x = larger;
        }
        // Two bits of headroom for the carry and 62 below the larger
        // significand. What the smaller one loses beyond that is kept as one
        // set bit at the bottom: well below the guard bit of any result.
        const ExtendedWide big = ExtendedWide{x.m} << 62;
        ExtendedWide small = ExtendedWide{y.m} << 62;
        const std::int32_t distance = x.e - y.e;
        if (distance >= 128) {
            small = 1;
        } else if (distance > 0) {
            const bool lost = (small & ((ExtendedWide{1} << distance) - 1)) != 0;
            small = (small >> distance) | (lost ? 1 : 0);
        }
        if (x.negative == y.negative)
            return Round(x.negative, big + small, x.e - 62, false);
        if (big == small)
            return Extended();  // an exact cancellation is +0
        return Round(x.negative, big - small, x.e - 62, false);
    }

    static constexpr Order Compare(Extended a, Extended b)
    {
        if (a.IsNaN() || b.IsNaN())
            return Order::Unordered;
        const bool zeroA = (a.signExponent_ & MaxExponent) == 0 && a.significand_ == 0;
        const bool zeroB = (b.signExponent_ & MaxExponent) == 0 && b.significand_ == 0;
        if (zeroA && zeroB)
            return Order::Equal;
        if (a.SignBit() != b.SignBit())
            return a.SignBit() ? Order::Less : Order::Greater;
        // Same sign: the encodings order the magnitudes.
        const ExtendedWide ka = (ExtendedWide(a.signExponent_ & MaxExponent) << 64) | a.significand_;
        const ExtendedWide kb = (ExtendedWide(b.signExponent_ & MaxExponent) << 64) | b.significand_;
        if (ka == kb)
            return Order::Equal;
        return (ka < kb) != a.SignBit() ? Order::Less : Order::Greater;
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};
