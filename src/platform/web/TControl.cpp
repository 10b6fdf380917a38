#include "platform/TControl.h"

#include <cstdlib>
#include <vector>

#include "common/Toolkit.h"
#include "platform/TStdCtrls.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

NativeControl::NativeControl(int kind) : id(lk_create(kind)) {}

NativeControl::~NativeControl()
{
    EventLoop::Forget(id);
    lk_destroy(id);
}

void Toolkit::DestroyNative(NativeControl* native) { delete native; }

void Toolkit::SetParent(TControl& control)
{
    lk_set_parent(control.native_->id, control.parent_ ? control.parent_->Native()->id : 0);
    // The element now takes what it does not set itself from its new parent.
    ApplyFont(control);
}

void Toolkit::SetBounds(TControl& control, int left, int top, int width, int height)
{
    NativeControl& native = *control.native_;
    native.left = left;
    native.top = top;
    native.width = width;
    native.height = height;
    lk_set_bounds(native.id, left, top, width, height);
}

void Toolkit::SetShown(TControl& control, bool shown) { lk_set_visible(control.native_->id, shown); }

TRect Toolkit::Bounds(const TControl& control)
{
    const NativeControl& native = *control.native_;
    return {native.left, native.top, native.left + native.width, native.top + native.height};
}

// The page paints what changed by itself.
void Toolkit::Repaint(TControl& /*control*/) {}

namespace {

// A font set on an element reaches every element inside it that has none
// of its own; each label there measures itself again.
void FontReached(TControl& control)
{
    if (auto* label = dynamic_cast<TLabel*>(&control))
        Toolkit::LabelFontChanged(*label);
    if (const auto* container = dynamic_cast<const TWinControl*>(&control))
        for (TControl* child : std::vector<TControl*>(container->Controls()))
            FontReached(*child);
}

}  // namespace

// The face is the page's (its style sheet names it for the window); a
// control sets only its height and stretch, or takes its parent's.
void Toolkit::ApplyFont(TControl& control)
{
    lk_set_font(control.native_->id, control.Scaled(std::abs(control.fontHeight_)), control.fontStretch_);
    FontReached(control);
}

void Toolkit::SetTextColor(TControl& control)
{
    lk_set_color(control.native_->id, int(ColorToArgb(control.fontColor_) & 0xFFFFFF));
}

void Toolkit::SetFocus(TWinControl& control) { lk_focus(control.native_->id); }
