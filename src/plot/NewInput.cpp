#include "plot/NewInput.h"

#include "platform/TImage.h"
#include "platform/TStdCtrls.h"
#include "plot/StoreDouble.h"
#include "plot/Val.h"

void NewInput(PlotState& state, TEdit& tEdit, TEdit& aEdit, TImage& image)
{
    tEdit.SetText(u"");
    aEdit.SetText(u"");
    tEdit.SetFocus();
    state.tUpper = 0.0;
    state.t = -90.0;

    // Read back through the conversions: the fields are empty now, so this
    // yields 0 and 0 (their error positions are expected and ignored).
    Extended t;
    int code = 0;
    Val(tEdit.Text(), t, code);
    state.tUpper = StoreDouble(t);
    std::int32_t a = 0;
    Val(aEdit.Text(), a, code);
    state.a = a;

    // White before it is hidden, so that "OK" shows a clean surface.
    TCanvas& canvas = *image.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect({0, 0, image.ClientWidth(), image.ClientHeight()});
    image.Refresh();
    image.SetVisible(false);
}
