/*
 * Looks up system colours as opaque ARGB; colours without a case get the window background.
 */
#include <windows.h>

#include "common/Toolkit.h"

std::uint32_t Toolkit::SystemColor(TColor color)
{
    int index = COLOR_WINDOW;
    switch (color) {
    case clWindowText: index = COLOR_WINDOWTEXT; break;
    case clBtnFace: index = COLOR_BTNFACE; break;
    default: break;
    }
    const COLORREF c = GetSysColor(index);
    // COLORREF keeps red lowest: 0x00302010 becomes 0xFF102030.
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
