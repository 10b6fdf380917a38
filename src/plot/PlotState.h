#pragma once
#include <cstdint>

// The three values that drive the drawing. One instance lives for the whole
// process (see Unit1.h); the window's handlers work on its fields directly.
struct PlotState {
    double t = 0.0;  // parameter at which the next segment starts
    double tUpper = 0.0;  // drawing switch: the tracer draws while it is > 0
    std::int32_t a = 0;  // scale in pixels
};
