#include "plot/Tracer.h"

#include "platform/TImage.h"
#include "plot/Constants.h"
#include "plot/Lemniscate.h"

void TraceTick(PlotState& state, TImage& image)
{
    if (!(state.tUpper > 0.0))
        return;  // not even the canvas is asked for

    TCanvas& canvas = *image.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 2;
    const int cx = image.ClientWidth() / 2;
    const int cy = image.ClientHeight() / 2;

    const CurvePoint from = LemniscatePoint(state.a, state.t);
    const PixelPoint start = ToPixel(from.x, from.y, cx, cy);
    canvas.MoveTo(start.X, start.Y);

    // The sum is formed in extended precision and only then rounded to the
    // stored double: from t = -70 this parts from plain double steps at the
    // 800th tick.
    state.t = (ParamStep + Extended(state.t)).ToDouble();

    const CurvePoint to = LemniscatePoint(state.a, state.t);
    const PixelPoint end = ToPixel(to.x, to.y, cx, cy);
    canvas.LineTo(end.X, end.Y);
}
