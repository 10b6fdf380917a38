#pragma once
#include <cstdint>

// Colours in the 0x00BBGGRR layout, with system colours marked by the top
// bit and resolved from the desktop's palette when drawn.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

// 0xAARRGGBB, opaque, ready for a 32-bit bitmap.
std::uint32_t ColorToArgb(TColor color);
