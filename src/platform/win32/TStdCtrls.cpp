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

NativeControl* Toolkit::CreateControl(TControl& control, ControlKind kind)
{
    HWND window = nullptr;
    switch (kind) {
    case ControlKind::Label: window = MakeWindow(L"STATIC", SS_LEFT | SS_NOPREFIX); break;
    case ControlKind::GroupBox: window = MakeWindow(WindowClass::Client, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT); break;
    case ControlKind::Edit:
        window = MakeWindow(L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
        // No limit of its own: as long as the system allows.
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
        break;
    case ControlKind::Button: window = MakeWindow(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY); break;
    case ControlKind::Image:
        window = CreateWindowExW(0, WindowClass::Image, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, ParkingWindow(),
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        break;
    }
    NativeControl* native = kind == ControlKind::Image ? NewImage(window) : new NativeControl(window);
    Attach(window, &control);
    return native;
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

void Toolkit::SetPrompt(TLabel& label, TWinControl* control)
{
    if (!control)
        return;
    // A screen reader names a field by its prompt: explicitly where the
    // system takes annotations, and by the standard rule everywhere, which
    // takes the label just before the field in the z-order.
    HWND field = control->Native()->hwnd;
    SetWindowPos(field, label.native_->hwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    control->Native()->accessibleName = WindowText(label.native_->hwnd);
    AnnotateAccessible(field, control->Native()->accessibleName);
}
