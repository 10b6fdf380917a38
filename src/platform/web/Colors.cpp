#include "common/Toolkit.h"

// The page has no desktop palette: the system colours are those of a
// classic Windows desktop, which the page's style sheet uses too.
std::uint32_t Toolkit::SystemColor(TColor color) { return color == clWindowText ? 0xFF000000u : 0xFFF0F0F0u; }
