#include "platform/Colors.h"

// The system colours of a classic desktop's default scheme.
std::uint32_t ColorToArgb(TColor color)
{
    if (color & 0x80000000u) {
        switch (color) {
        case clWindowText: return 0xFF000000u;
        case clBtnFace: return 0xFFF0F0F0u;
        default: return 0xFFFFFFFFu;
        }
    }
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
