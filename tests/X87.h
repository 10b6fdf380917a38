#pragma once
// The x87's 80-bit long double as the oracle of the extended type: the same
// bits both ways. Only where long double is that format (x86).

#include "plot/Extended.h"

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#define LEMNISKATA_HAVE_X87 1
static_assert(std::numeric_limits<long double>::digits == 64);

inline long double ToX87(Extended x)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t m = x.Significand();
    const std::uint16_t se = x.SignExponent();
    std::memcpy(bytes, &m, 8);
    std::memcpy(bytes + 8, &se, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

inline Extended FromX87(long double v)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t m;
    std::uint16_t se;
    std::memcpy(&m, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    return Extended::FromBits(se, m);
}
#else
#define LEMNISKATA_HAVE_X87 0
#endif
