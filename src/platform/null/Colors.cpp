#include "common/Toolkit.h"

// The system colours of a classic desktop's default scheme.
std::uint32_t Toolkit::SystemColor(TColor color)
{
    switch (color) {
    case clWindowText: return 0xFF000000u;
    case clBtnFace: return 0xFFF0F0F0u;
    default: return 0xFFFFFFFFu;
    }
}
