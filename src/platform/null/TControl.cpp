/*
 * Keeps what a window system would show of a control in its native record. Setters write fields
 * there and getters read them back; nothing is drawn.
 */
#include "platform/TControl.h"

#include <cstdlib>

#include "common/Toolkit.h"
#include "null/Native.h"

NativeControl* Toolkit::CreateControl(TControl& /*control*/, ControlKind /*kind*/) { return new NativeControl; }

// NativeControl's destructor is virtual, so this can delete a form's NativeForm as well.
void Toolkit::DestroyNative(NativeControl* native) { delete native; }

// The height may be inherited, so a new parent can change it and the font is worked out again.
void Toolkit::SetParent(TControl& control) { ApplyFont(control); }

void Toolkit::SetShown(TControl& control, bool shown) { control.native_->shown = shown; }

void Toolkit::SetBounds(TControl& control, int left, int top, int width, int height)
{
    // The record holds edges, not sizes: left 10 and width 50 give a right edge of 60.
    control.native_->bounds = {left, top, left + width, top + height};
}

TRect Toolkit::Bounds(const TControl& control) { return control.native_->bounds; }

void Toolkit::Repaint(TControl& control) { ++control.native_->refreshes; }

// As on a desktop that hands no font down: a control without a height of
// its own takes the nearest one above it, 11 pixels where there is none.
void Toolkit::ApplyFont(TControl& control)
{
    const int height = InheritedFontHeight(control);
    // The sign is dropped before scaling: -13 and 13 both give 13 pixels to scale.
    control.native_->fontPixels = control.Scaled(std::abs(height == 0 ? -11 : height));
    control.native_->fontStretch = control.fontStretch_;
    HandFontDown(control);
}

void Toolkit::SetTextColor(TControl& control)
{
    control.native_->ownTextColor = true;
    control.native_->textColor = control.fontColor_;
}

void Toolkit::SetText(TControl& control, std::u16string_view text) { control.native_->text = String(text); }

String Toolkit::Text(const TControl& control) { return control.native_->text; }

void Toolkit::SetFocus(TWinControl& control)
{
    // The focus is recorded on the outermost parent; if that is not a form, it is recorded
    // nowhere.
    TControl* top = &control;
    while (top->Parent())
        top = top->Parent();
    if (auto* form = dynamic_cast<TForm*>(top))
        static_cast<NativeForm*>(form->Native())->focus = &control;
}
