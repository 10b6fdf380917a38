#include "platform/TStdCtrls.h"

#include "common/Toolkit.h"
#include "null/Native.h"

// The null desktop's one face: every character is 6/11 of the pixel height
// wide, condensed by the stretch, and a line is 13/11 of it high.
TPoint Toolkit::TextExtent(const TLabel& label)
{
    const NativeControl& native = *label.native_;
    const long long stretch = native.fontStretch > 0 ? native.fontStretch : 100;
    const long long width =
        (static_cast<long long>(native.text.size()) * native.fontPixels * 6 * stretch + 1099) / 1100;
    return {int(width), (native.fontPixels * 13 + 10) / 11};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size)
{
    TRect& bounds = label.native_->bounds;
    bounds.Right = bounds.Left + size.X;
    bounds.Bottom = bounds.Top + size.Y;
}

void Toolkit::SetPrompt(TLabel& label, TWinControl* control)
{
    if (control)
        control->Native()->accessibleName = label.native_->text;
}
