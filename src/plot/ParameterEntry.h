#pragma once
#include "plot/PlotState.h"

class TEdit;
class TImage;

inline constexpr char16_t TNotANumberMessage[] = u"t musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.";
inline constexpr char16_t ANotAWholeNumberMessage[] =
    u"a musí být celé číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.";

// "OK": reads t (degrees) and a into the state, then shows the drawing area
// with its axes. Each value is stored before it is checked, so a rejected
// text leaves its partial value behind; the message tells the user to start
// over with "Nové zadání".
void EnterParameters(PlotState& state, const TEdit& tEdit, const TEdit& aEdit, TImage& image);
