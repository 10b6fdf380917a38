#include "platform/Colors.h"

#include <windows.h>

std::uint32_t ColorToArgb(TColor color)
{
    if (color & 0x80000000u) {
        switch (color) {
        case clWindowText: color = GetSysColor(COLOR_WINDOWTEXT); break;
        case clBtnFace: color = GetSysColor(COLOR_BTNFACE); break;
        default: color = GetSysColor(COLOR_WINDOW); break;
        }
    }
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
