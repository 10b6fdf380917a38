#include "platform/TControl.h"

#include <windows.h>

#include <cstdlib>

#include "common/Toolkit.h"
#include "platform/TStdCtrls.h"
#include "win32/Native.h"

void Toolkit::DestroyNative(NativeControl* native)
{
    if (native && native->hwnd) {
        Detach(native->hwnd);
        DestroyWindow(native->hwnd);
    }
    delete native;
}

void Toolkit::SetParent(TControl& control)
{
    ::SetParent(control.native_->hwnd, control.parent_ ? control.parent_->Native()->client : ParkingWindow());
    // A control without a font of its own takes its new parent's.
    ApplyFont(control);
}

void Toolkit::SetBounds(TControl& control, int left, int top, int width, int height)
{
    SetWindowPos(control.native_->hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Toolkit::SetShown(TControl& control, bool shown)
{
    ShowWindow(control.native_->hwnd, shown ? SW_SHOWNA : SW_HIDE);
}

namespace {

// The window's rectangle in its parent's client coordinates; on the screen
// for a top-level window.
RECT PlacedRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TRect Toolkit::Bounds(const TControl& control)
{
    const RECT r = PlacedRect(control.native_->hwnd);
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

void Toolkit::Repaint(TControl& control)
{
    RedrawWindow(control.native_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Toolkit::ApplyFont(TControl& control)
{
    // Windows hands no font down to child windows: a control without a height
    // of its own takes the nearest one above it. Every face is the window's.
    const int height = InheritedFontHeight(control);
    const int pixels = control.Scaled(std::abs(height == 0 ? -11 : height));
    HFONT font = CreateWindowFont(pixels, control.fontStretch_);
    NativeControl& native = *control.native_;
    SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // An edit takes margins from its font, wide ones from a TrueType face:
    // at 57 pixels a field would show a character less than a line edit
    // does. A field keeps two pixels either side, as a line edit has.
    if (dynamic_cast<TEdit*>(&control))
        SendMessageW(native.hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELONG(control.Scaled(2), control.Scaled(2)));
    if (native.font)
        DeleteObject(native.font);
    native.font = font;
    HandFontDown(control);
}

void Toolkit::SetTextColor(TControl& control)
{
    NativeControl& native = *control.native_;
    if (native.ownTextColor && native.textColor == control.fontColor_)
        return;
    native.ownTextColor = true;
    native.textColor = control.fontColor_;
    InvalidateRect(native.hwnd, nullptr, TRUE);
}

void Toolkit::SetText(TControl& control, std::u16string_view text)
{
    HWND window = control.native_->hwnd;
    SetWindowTextW(window, WideString(text).c_str());
    // A group box draws its title itself.
    if (dynamic_cast<TGroupBox*>(&control))
        InvalidateRect(window, nullptr, TRUE);
}

String Toolkit::Text(const TControl& control) { return WindowText(control.native_->hwnd); }

void Toolkit::SetFocus(TWinControl& control) { ::SetFocus(control.native_->hwnd); }
