#include "platform/Colors.h"

// The page has no desktop palette: the system colours are those of a
// classic Windows desktop, which the page's style sheet uses too.
std::uint32_t ColorToArgb(TColor color)
{
    if (color & 0x80000000u)
        return color == clWindowText ? 0xFF000000u : 0xFFF0F0F0u;
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
