/*
 * Turns a TColor with red in its lowest byte into opaque ARGB: 0x0000FF becomes 0xFFFF0000.
 */
#include "platform/Colors.h"

#include "common/Toolkit.h"

std::uint32_t ColorToArgb(TColor color)
{
    if (color & 0x80000000u)
        return Toolkit::SystemColor(color);
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
