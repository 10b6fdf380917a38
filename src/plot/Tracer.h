#pragma once
#include "plot/PlotState.h"

class TImage;

// One timer tick: while the switch is on, draws the segment from the point
// at t to the point one ParamStep further on, and advances t.
void TraceTick(PlotState& state, TImage& image);
