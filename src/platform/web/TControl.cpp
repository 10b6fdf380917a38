#include "platform/TControl.h"

#include <cstdlib>
#include <vector>

#include "common/Toolkit.h"
#include "platform/TStdCtrls.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

NativeControl::NativeControl(int kind, bool tabStop) : id(lk_create(kind)), tabStop(tabStop) {}

NativeControl::~NativeControl()
{
    EventLoop::Forget(id);
    lk_destroy(id);
}

void Toolkit::DestroyNative(TControl& control)
{
    delete control.native_;
    control.native_ = nullptr;
}

void Toolkit::SetParent(TControl& control)
{
    const int id = control.native_->id;
    lk_set_parent(id, control.parent_ ? control.parent_->Native()->id : 0);
    lk_set_visible(id, control.visible_ && control.parent_);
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

void Toolkit::SetVisible(TControl& control) { lk_set_visible(control.native_->id, control.visible_); }

int TControl::Left() const { return native_->left; }
int TControl::Top() const { return native_->top; }
int TControl::Width() const { return native_->width; }
int TControl::Height() const { return native_->height; }

// The page paints what changed by itself.
void TControl::Refresh() {}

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

void TControl::SetFontColor(TColor color)
{
    ownFontColor_ = true;
    fontColor_ = color;
    lk_set_color(native_->id, int(ColorToArgb(color) & 0xFFFFFF));
}

// No theme replaces the page's colours.
void TControl::KeepFontColor() {}

void TWinControl::SetFocus() { lk_focus(native_->id); }

bool TWinControl::TabStop() const { return native_->tabStop; }
