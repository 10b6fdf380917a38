#include "platform/TControl.h"

#include <cstdlib>
#include <vector>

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

TControl::~TControl()
{
    SetParent(nullptr);
    delete native_;
}

void TControl::NativeSetParent()
{
    lk_set_parent(native_->id, parent_ ? parent_->Native()->id : 0);
    lk_set_visible(native_->id, visible_ && parent_);
}

void TControl::NativeSetBounds(int left, int top, int width, int height)
{
    native_->left = left;
    native_->top = top;
    native_->width = width;
    native_->height = height;
    lk_set_bounds(native_->id, left, top, width, height);
}

void TControl::NativeSetVisible() { lk_set_visible(native_->id, visible_); }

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
        label->FontChanged();
    if (const auto* container = dynamic_cast<const TWinControl*>(&control))
        for (TControl* child : std::vector<TControl*>(container->Controls()))
            FontReached(*child);
}

}  // namespace

// The face is the page's (its style sheet names it for the window); a
// control sets only its height and stretch, or takes its parent's.
void TControl::ApplyFont()
{
    lk_set_font(native_->id, Scaled(std::abs(fontHeight_)), fontStretch_);
    FontReached(*this);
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
