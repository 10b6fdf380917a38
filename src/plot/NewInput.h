#pragma once
#include "plot/PlotState.h"

class TEdit;
class TImage;

// "Nové zadání": stops the tracer, empties both fields, sets t to -90 and
// leaves the drawing area white and hidden for the next "OK".
void NewInput(PlotState& state, TEdit& tEdit, TEdit& aEdit, TImage& image);
