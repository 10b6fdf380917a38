#pragma once
// Emscripten 3.1.6 comes with a C++ library that has <bit> but not yet
// std::bit_cast, which the compiler itself has. Included before every
// source of the browser build.
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From)) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
