// The windows behind the controls: the layer's window classes, the link from
// a window to its control, the hidden window controls wait in without a
// parent, and the notifications a form's client and a group box hand on.
#include <windows.h>

#include <string>

#include "common/Toolkit.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"
#include "win32/Native.h"

String WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One more than the length, for the terminator GetWindowTextW writes; the resize then cuts the
    // text to what was really copied.
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), length + 1)));
    return FromWide(text);
}

NativeControl::~NativeControl()
{
    // The record owns its font; null means that none was made for it.
    if (font)
        DeleteObject(font);
}

TControl* ControlOf(HWND window)
{
    // Only windows the layer made for a control carry it, as a property.
    if (!window)
        return nullptr;
    // Null for a window without the property. Attach stored a TControl pointer, so the cast must
    // be back to exactly that type; callers find the actual class by dynamic_cast.
    return static_cast<TControl*>(GetPropW(window, L"Lemniskata.Control"));
}

void Attach(HWND window, TControl* control) { SetPropW(window, L"Lemniskata.Control", control); }

// Windows wants a window's properties removed before it is destroyed; after this, ControlOf gives
// null for it.
void Detach(HWND window)
{
    if (window)
        RemovePropW(window, L"Lemniskata.Control");
}

namespace {

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ParkingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An edit keeps telling the window it was made in, this one, about
    // itself: its notices go on to where it is now.
    if (message == WM_COMMAND && lParam) {
        // The edit's present parent. When that is still this window the message is not sent on, as
        // it would come back here without end.
        HWND parent = GetParent(reinterpret_cast<HWND>(lParam));
        if (parent && parent != window)
            return SendMessageW(parent, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT CALLBACK ImageProcForward(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

LRESULT CALLBACK ImageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterWindowClasses()
{
    // The static's initialiser runs once, so later calls register nothing again.
    static const bool registered = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        auto add = [&](const wchar_t* name, WNDPROC proc, UINT style, HBRUSH background, HICON classIcon) {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.style = style;
            c.lpfnWndProc = proc;
            c.hInstance = instance;
            c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            c.hbrBackground = background;
            c.lpszClassName = name;
            c.hIcon = classIcon;
            RegisterClassExW(&c);
        };
        // A class takes a system colour as its index plus one in place of a brush, so that index 0
        // is not mistaken for no brush.
        auto* face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        add(WindowClass::Form, NativeForm::WindowProc, CS_HREDRAW | CS_VREDRAW, face, icon);
        add(WindowClass::Client, ClientProc, 0, face, nullptr);
        add(WindowClass::Image, ImageProcForward, 0, face, nullptr);
        add(WindowClass::Parking, ParkingProc, 0, face, nullptr);
        return true;
    }();
    (void)registered;
}

HWND ParkingWindow()
{
    // Made on the first call and shared from then on. It lacks WS_VISIBLE, so neither it nor the
    // controls waiting in it show. Its class must exist first, hence the registration before it.
    static HWND parking = [] {
        RegisterWindowClasses();
        return CreateWindowExW(WS_EX_TOOLWINDOW, WindowClass::Parking, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    return parking;
}

namespace {

LRESULT CALLBACK ImageProcForward(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ImageWindowProc(window, message, wParam, lParam);
}

// The group box's frame and title, drawn by the group itself so that its
// controls can be its children.
void PaintGroupFrame(HWND window, HDC dc, const NativeControl& native)
{
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, ButtonFaceBrush());
    // The previous font is kept to be selected again at the end: a font must not be deleted while
    // a device context holds it. The stock font needs no deleting.
    HGDIOBJ old = SelectObject(dc, native.font ? native.font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    // The top edge runs through the middle of the title: with a text height of 16 the frame starts
    // at 8.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring title = WideString(WindowText(window));
    if (!title.empty()) {
        SIZE size{};
        GetTextExtentPoint32W(dc, title.c_str(), int(title.size()), &size);
        // 8 pixels at 96 dots per inch, so 12 at 144.
        const int left = MulDiv(8, GetDeviceCaps(dc, LOGPIXELSX), 96);
        // The strip behind the title, 2 pixels wider on both sides, wipes out the edge drawn
        // before; the text is then drawn transparent over it. This is why the order is edge,
        // strip, text.
        RECT back{left - 2, 0, left + size.cx + 2, metrics.tmHeight};
        FillRect(dc, &back, ButtonFaceBrush());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TextOutW(dc, left, 0, title.c_str(), int(title.size()));
    }
    SelectObject(dc, old);
}

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Notices from child controls are tried first; what is not taken falls through to the group
    // box's own messages and then to the default procedure.
    if (HandleChildNotification(message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT) {
        // A form's client area is no group box and gets the default painting.
        if (TControl* control = ControlOf(window); control && dynamic_cast<TGroupBox*>(control)) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintGroupFrame(window, dc, *control->Native());
            EndPaint(window, &paint);
            return 0;
        }
    }
    if (message == WM_ERASEBKGND) {
        if (TControl* control = ControlOf(window); control && dynamic_cast<TGroupBox*>(control))
            return 1;  // painted whole in WM_PAINT
    }
    // The window has no font store of its own, so it answers from the control's record; 0 tells
    // the asker that the system font is in use.
    if (message == WM_GETFONT) {
        const TControl* control = ControlOf(window);
        return control ? reinterpret_cast<LRESULT>(control->Native()->font) : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// True means the message is dealt with and result is what the window procedure must return; on
// false, result is untouched and the caller goes on with its own handling.
bool HandleChildNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // Menus and accelerators send WM_COMMAND too, with no control window.
        if (!control)
            return false;
        const WORD code = HIWORD(wParam);
        // A button notifies its double click in place of its second click.
        if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
            // Notification codes have meaning only together with the kind of control that sent
            // them, so the class is checked as well. A window that is not a button of ours falls
            // through to the tests below.
            if (auto* button = dynamic_cast<TButton*>(ControlOf(control))) {
                Toolkit::Clicked(*button);
                result = 0;
                return true;
            }
        }
        // Edits and buttons tell their window whenever they get the focus:
        // the window notes where it is and brings it into view.
        if ((code == EN_SETFOCUS && dynamic_cast<TEdit*>(ControlOf(control))) ||
            (code == BN_SETFOCUS && dynamic_cast<TButton*>(ControlOf(control)))) {
            // GA_ROOT climbs past group boxes and the client to the top-level window, so a control
            // at any depth finds its form. If that window is not a form, the notice still counts
            // as handled.
            if (auto* form = dynamic_cast<TForm*>(ControlOf(GetAncestor(control, GA_ROOT))))
                static_cast<NativeForm*>(form->Native())->FocusMoved(control);
            result = 0;
            return true;
        }
        return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        auto* dc = reinterpret_cast<HDC>(wParam);
        const TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
        // Without a colour of its own, or without a control behind the window, the text takes the
        // system's window text colour.
        const TColor color = control && control->Native()->ownTextColor ? control->Native()->textColor : clWindowText;
        const std::uint32_t argb = ColorToArgb(color);
        // ARGB has red highest and COLORREF has it lowest, so the bytes are taken apart:
        // 0xFF102030 gives RGB(0x10, 0x20, 0x30).
        SetTextColor(dc, RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
        if (message == WM_CTLCOLOREDIT) {
            // The background colour fills the cells behind the letters and the returned brush
            // fills the rest of the control, so both must be the same colour or the text would
            // stand in a visible box.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        } else {
            // Labels and buttons take the face colour, and so blend in with the form or group box
            // they lie on.
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            result = reinterpret_cast<LRESULT>(ButtonFaceBrush());
        }
        return true;
    }
    default: return false;
    }
}
