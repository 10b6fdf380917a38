#include "platform/TForm.h"

#include <windows.h>

#include <algorithm>

#include "common/FocusRecord.h"
#include "platform/TApplication.h"
#include "platform/TStdCtrls.h"
#include "win32/Native.h"

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

bool CanTakeFocus(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

}  // namespace

NativeForm::NativeForm(TForm& owner) : NativeControl(nullptr), form(owner)
{
    RegisterWindowClasses();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    hwnd = CreateWindowExW(FormExStyle, WindowClass::Form, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, 995, 670,
                           nullptr, nullptr, instance, nullptr);
    Attach(hwnd, &form);
    client = CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass::Client, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, hwnd, nullptr,
                             instance, nullptr);
}

NativeForm::~NativeForm() = default;

void NativeForm::Tab(bool backward)
{
    std::vector<HWND> stops;
    for (TWinControl* control : tabChain)
        if (CanTakeFocus(control->Native()->hwnd))
            stops.push_back(control->Native()->hwnd);
    if (stops.empty())
        return;
    HWND focus = GetFocus();
    auto at =
        std::find_if(stops.begin(), stops.end(), [focus](HWND stop) { return stop == focus || IsChild(stop, focus); });
    HWND next;
    if (at == stops.end())
        next = backward ? stops.back() : stops.front();
    else if (backward)
        next = at == stops.begin() ? stops.back() : *(at - 1);
    else
        next = at + 1 == stops.end() ? stops.front() : *(at + 1);
    SetFocus(next);
    // An edit reached by Tab has its text selected, ready to be typed over.
    if (dynamic_cast<TEdit*>(ControlOf(next)))
        SendMessageW(next, EM_SETSEL, 0, -1);
}

void NativeForm::RestoreFocus()
{
    if (lastFocus && IsWindow(lastFocus) && IsChild(hwnd, lastFocus) && CanTakeFocus(lastFocus)) {
        SetFocus(lastFocus);
        return;
    }
    for (TWinControl* control : tabChain)
        if (CanTakeFocus(control->Native()->hwnd)) {
            SetFocus(control->Native()->hwnd);
            return;
        }
    SetFocus(hwnd);
}

void NativeForm::UpdateScrolling()
{
    // Showing one scroll bar takes room from the other direction, so the bars
    // are settled twice.
    for (int pass = 0; pass < 2; ++pass) {
        RECT area;
        GetClientRect(hwnd, &area);
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        info.nMax = std::max(int(extent.cx) - 1, 0);
        info.nPage = UINT(area.right);
        info.nPos = std::clamp(int(scrollPos.x), 0, std::max(int(extent.cx) - int(area.right), 0));
        scrollPos.x = info.nPos;
        SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
        info.nMax = std::max(int(extent.cy) - 1, 0);
        info.nPage = UINT(area.bottom);
        info.nPos = std::clamp(int(scrollPos.y), 0, std::max(int(extent.cy) - int(area.bottom), 0));
        scrollPos.y = info.nPos;
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
    SetWindowPos(client, nullptr, -scrollPos.x, -scrollPos.y, extent.cx, extent.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeForm::Scroll(int bar, int request)
{
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &info);
    int pos = info.nPos;
    const int line = MulDiv(16, form.PixelsPerInch(), 96);
    switch (request) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= int(info.nPage); break;
    case SB_PAGEDOWN: pos += int(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = info.nMax; break;
    default: return;
    }
    (bar == SB_HORZ ? scrollPos.x : scrollPos.y) = pos;
    UpdateScrolling();
}

LRESULT CALLBACK NativeForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = dynamic_cast<TForm*>(ControlOf(window));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    NativeForm& native = form->Window();
    switch (message) {
    case WM_CLOSE:
        // The close box, Alt+F4, the system menu and the taskbar's menu.
        // Consent ends the program through the application.
        form->Close();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window, focus))
                native.lastFocus = focus;
            return 0;
        }
        // A minimised window is activated without the focus.
        if (HIWORD(wParam) == 0) {
            native.RestoreFocus();
            form->Activated();
        }
        return 0;
    case WM_SETFOCUS:
        // The window itself gets the focus where it was activated while
        // minimised and is restored, or was started minimised: the focus
        // arrives now, and with it the activation.
        native.RestoreFocus();
        form->Activated();
        return 0;
    case WM_SIZE:
        native.UpdateScrolling();
        if (wParam != SIZE_MINIMIZED && GetActiveWindow() == window && !GetFocus())
            native.RestoreFocus();
        return 0;
    case WM_HSCROLL: native.Scroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: native.Scroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
        for (int i = 0; i < 3; ++i)
            native.Scroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case WM_QUERYENDSESSION:
        // Log-off or shut-down asks the closing question; only Yes consents.
        return Application ? Application->QueryEndSession() : TRUE;
    case WM_ENDSESSION:
        if (wParam && Application)
            Application->Terminate();
        return 0;
    case WM_DESTROY:
        if (!native.destroying)
            form->DestroyedFromOutside();
        return 0;
    default: break;
    }
    LRESULT result = 0;
    if (HandleChildNotification(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr)
{
    native_ = new NativeForm(*this);
    HDC screen = GetDC(nullptr);
    pixelsPerInch_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    SetFontHeight(-11);
}

TForm::~TForm()
{
    Window().destroying = true;
    // The controls' windows live inside the form's: destroy them first.
    DestroyComponents();
    if (Application)
        Application->FormDestroyed(*this);
}

NativeForm& TForm::Window() const { return static_cast<NativeForm&>(*native_); }

void TForm::SetCaption(std::u16string_view caption) { SetWindowTextW(native_->hwnd, WideString(caption).c_str()); }

String TForm::Caption() const { return WindowText(native_->hwnd); }

void TForm::SetClientSize(int width, int height)
{
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExStyle);
    SetWindowPos(native_->hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterOnDesktop(int outerWidth, int outerHeight)
{
    // The centre of the whole desktop, over all monitors.
    const int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int desktopWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), desktopHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    int left = desktopLeft + std::max((desktopWidth - outerWidth) / 2, 0);
    int top = desktopTop + std::max((desktopHeight - outerHeight) / 2, 0);
    // The frame stays within the work area of the monitor it opens on: a
    // frame larger than that is cut to it, and the client, smaller by as
    // much, scrolls.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const POINT centre{left + outerWidth / 2, top + outerHeight / 2};
    if (GetMonitorInfoW(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    RECT frame;
    GetWindowRect(native_->hwnd, &frame);
    const int width = std::min(int(frame.right - frame.left), int(work.right - work.left));
    const int height = std::min(int(frame.bottom - frame.top), int(work.bottom - work.top));
    left = std::clamp(left, int(work.left), int(work.right) - width);
    top = std::clamp(top, int(work.top), int(work.bottom) - height);
    SetWindowPos(native_->hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The picture is the program's icon resource, made from the same image.
void TForm::SetIcon(const char* const* /*xpm*/)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [instance](int metric) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(metric),
                                             GetSystemMetrics(metric + 1), LR_DEFAULTCOLOR));
    };
    if (HICON big = load(SM_CXICON))
        SendMessageW(native_->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = load(SM_CXSMICON))
        SendMessageW(native_->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void TForm::Show()
{
    // The first showing takes the state the launching program asked for.
    static bool first = true;
    ShowWindow(native_->hwnd, first ? SW_SHOWDEFAULT : SW_SHOW);
    first = false;
    SetForegroundWindow(native_->hwnd);
}

void TForm::NativeHide() { ShowWindow(native_->hwnd, SW_HIDE); }

void TForm::ChildrenChanged()
{
    const TPoint extent = ControlExtent();
    Window().extent = {extent.X, extent.Y};
    Window().UpdateScrolling();
    UpdateTabChain();
}

void TForm::UpdateTabChain() { Window().tabChain = TabChain(); }
