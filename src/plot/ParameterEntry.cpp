#include "plot/ParameterEntry.h"

#include "platform/Dialogs.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "plot/Constants.h"
#include "plot/StoreDouble.h"
#include "plot/Val.h"

void EnterParameters(PlotState& state, const TEdit& tEdit, const TEdit& aEdit, TImage& image)
{
    Extended t;
    int code = 0;
    Val(tEdit.Text(), t, code);
    state.tUpper = StoreDouble(t);
    if (code != 0) {
        ShowMessage(TNotANumberMessage);
        return;
    }
    state.tUpper = (PiValue * Extended(state.tUpper) / Extended(180)).ToDouble();

    std::int32_t a = 0;
    Val(aEdit.Text(), a, code);
    state.a = a;
    if (code != 0) {
        ShowMessage(ANotAWholeNumberMessage);
        return;
    }

    image.SetVisible(true);
    TCanvas& canvas = *image.Canvas();
    canvas.Pen.Color = clYellow;
    canvas.Pen.Width = 1;
    const int w = image.ClientWidth(), h = image.ClientHeight();
    const int cx = w / 2, cy = h / 2;
    canvas.MoveTo(AxisMargin, cy);
    canvas.LineTo(w - AxisMargin, cy);
    // Down to h + AxisMargin, past the bottom edge: the vertical axis reaches
    // the last row while the horizontal one stops short of the right edge.
    canvas.MoveTo(cx, AxisMargin);
    canvas.LineTo(cx, h + AxisMargin);
}
