#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

std::uint32_t ColorToArgb(TColor color)
{
    if (color & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (color) {
        case clWindowText: return palette.color(QPalette::WindowText).rgb();
        case clBtnFace: return palette.color(QPalette::Button).rgb();
        default: return palette.color(QPalette::Window).rgb();
        }
    }
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
