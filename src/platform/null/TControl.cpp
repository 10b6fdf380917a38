#include "platform/TControl.h"

#include <cstdlib>

#include "common/Toolkit.h"
#include "null/Native.h"

void Toolkit::DestroyNative(TControl& control)
{
    delete control.native_;
    control.native_ = nullptr;
}

void Toolkit::SetParent(TControl& control)
{
    control.native_->shown = control.visible_ && control.parent_;
    ApplyFont(control);
}

void Toolkit::SetBounds(TControl& control, int left, int top, int width, int height)
{
    control.native_->bounds = {left, top, left + width, top + height};
}

void Toolkit::SetVisible(TControl& control) { control.native_->shown = control.visible_; }

int TControl::Left() const { return native_->bounds.Left; }
int TControl::Top() const { return native_->bounds.Top; }
int TControl::Width() const { return native_->bounds.Right - native_->bounds.Left; }
int TControl::Height() const { return native_->bounds.Bottom - native_->bounds.Top; }

void TControl::Refresh() { ++native_->refreshes; }

// As on a desktop that hands no font down: a control without a height of
// its own takes the nearest one above it, 11 pixels where there is none.
void Toolkit::ApplyFont(TControl& control)
{
    const int height = InheritedFontHeight(control);
    control.native_->fontPixels = control.Scaled(std::abs(height == 0 ? -11 : height));
    control.native_->fontStretch = control.fontStretch_;
    HandFontDown(control);
}

void TControl::SetFontColor(TColor color)
{
    ownFontColor_ = true;
    fontColor_ = color;
    native_->ownTextColor = true;
    native_->textColor = color;
}

// Nothing here replaces a control's colour.
void TControl::KeepFontColor() {}

void TWinControl::SetFocus()
{
    TControl* top = this;
    while (top->Parent())
        top = top->Parent();
    if (auto* form = dynamic_cast<TForm*>(top))
        static_cast<NativeForm*>(form->Native())->focus = this;
}

bool TWinControl::TabStop() const { return native_->tabStop; }
