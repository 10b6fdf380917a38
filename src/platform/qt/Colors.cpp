/*
 * Answers system colours from the application's palette, read anew at each call, so a later
 * palette change is picked up.
 */
#include <QApplication>
#include <QPalette>

#include "common/Toolkit.h"

std::uint32_t Toolkit::SystemColor(TColor color)
{
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clWindowText: return palette.color(QPalette::WindowText).rgb();
    case clBtnFace: return palette.color(QPalette::Button).rgb();
    default: return palette.color(QPalette::Window).rgb();
    }
}
