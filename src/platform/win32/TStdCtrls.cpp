#include "platform/TStdCtrls.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "win32/Accessibility.h"
#include "win32/Native.h"

namespace {

HWND MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle = 0)
{
    return CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, ParkingWindow(),
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The size of one line of text in the window's font.
SIZE TextSize(HWND window, HFONT font)
{
    const std::wstring text = WideString(WindowText(window));
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return {size.cx, metrics.tmHeight};
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new NativeControl(MakeWindow(L"STATIC", SS_LEFT | SS_NOPREFIX)))
{
    Attach(native_->hwnd, this);
}

void TLabel::SetCaption(std::u16string_view caption)
{
    if (captioned_ && WindowText(native_->hwnd) == caption)
        return;
    SetWindowTextW(native_->hwnd, WideString(caption).c_str());
    TextChanged();
}

TPoint Toolkit::TextExtent(const TLabel& label)
{
    const SIZE size = TextSize(label.native_->hwnd, label.native_->font);
    return {int(size.cx), int(size.cy)};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size)
{
    SetWindowPos(label.native_->hwnd, nullptr, 0, 0, size.X, size.Y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::SetFocusControl(TWinControl* control)
{
    if (!control)
        return;
    // A screen reader names a field by its prompt: explicitly where the
    // system takes annotations, and by the standard rule everywhere, which
    // takes the label just before the field in the z-order.
    HWND field = control->Native()->hwnd;
    SetWindowPos(field, native_->hwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    control->Native()->accessibleName = WindowText(native_->hwnd);
    AnnotateAccessible(field, control->Native()->accessibleName);
}

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner, new NativeControl(MakeWindow(WindowClass::Client, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)))
{
    Attach(native_->hwnd, this);
}

void TGroupBox::SetCaption(std::u16string_view caption)
{
    SetWindowTextW(native_->hwnd, WideString(caption).c_str());
    InvalidateRect(native_->hwnd, nullptr, TRUE);
}

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner,
                  new NativeControl(MakeWindow(L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)))
{
    Attach(native_->hwnd, this);
    // No limit of its own: as long as the system allows.
    SendMessageW(native_->hwnd, EM_SETLIMITTEXT, 0, 0);
}

String TEdit::Text() const { return WindowText(native_->hwnd); }

void TEdit::SetText(std::u16string_view text)
{
    if (WindowText(native_->hwnd) != text)
        SetWindowTextW(native_->hwnd, WideString(text).c_str());
}

TButton::TButton(TComponent* owner)
    : TWinControl(owner, new NativeControl(MakeWindow(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY)))
{
    Attach(native_->hwnd, this);
}

void TButton::SetCaption(std::u16string_view caption) { SetWindowTextW(native_->hwnd, WideString(caption).c_str()); }
