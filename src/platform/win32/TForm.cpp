#include "platform/TForm.h"

#include <windows.h>

#include <algorithm>

#include "common/FocusRecord.h"
#include "common/Toolkit.h"
#include "platform/Dialogs.h"
#include "platform/TApplication.h"
#include "platform/TStdCtrls.h"
#include "rtl/SysUtils.h"
#include "win32/ModalBox.h"
#include "win32/Native.h"

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

bool CanTakeFocus(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

// Windows 10's per-monitor DPI calls, where the system has them.
template <class F> F* User32Function(const char* name)
{
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The width of a vertical scroll bar and the height of a horizontal one, at
// `dpi`.
SIZE ScrollBarSize(int dpi)
{
    static auto* forDpi = User32Function<int WINAPI(int, UINT)>("GetSystemMetricsForDpi");
    if (forDpi)
        return {forDpi(SM_CXVSCROLL, UINT(dpi)), forDpi(SM_CYHSCROLL, UINT(dpi))};
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

}  // namespace

int WindowDpi(HWND window)
{
    static auto* forWindow = User32Function<UINT WINAPI(HWND)>("GetDpiForWindow");
    if (forWindow && window)
        if (const UINT dpi = forWindow(window))
            return int(dpi);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, int dpi)
{
    static auto* forDpi = User32Function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!forDpi || !forDpi(&rect, style, FALSE, exStyle, UINT(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

HWND CheckedWindow(HWND window)
{
    if (!window)
        throw EOutOfResources("Error creating window");
    return window;
}

NativeForm::NativeForm(TForm& owner) : NativeControl(nullptr), form(owner)
{
    RegisterWindowClasses();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    hwnd = CheckedWindow(CreateWindowExW(FormExStyle, WindowClass::Form, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                         995, 670, ApplicationWindow(), nullptr, instance, nullptr));
    client = CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass::Client, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, hwnd, nullptr,
                             instance, nullptr);
    if (!client) {
        DestroyWindow(hwnd);
        throw EOutOfResources("Error creating window");
    }
    Attach(hwnd, &form);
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

void NativeForm::FocusMoved(HWND control)
{
    lastFocus = control;
    RECT area, box;
    GetClientRect(hwnd, &area);
    GetWindowRect(control, &box);
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&box), 2);
    // The least scrolling that shows the whole control; its top-left where
    // it is larger than the client.
    POINT by{0, 0};
    if (box.right > area.right)
        by.x = box.right - area.right;
    if (box.left - by.x < 0)
        by.x = box.left;
    if (box.bottom > area.bottom)
        by.y = box.bottom - area.bottom;
    if (box.top - by.y < 0)
        by.y = box.top;
    if (by.x || by.y) {
        scrollPos.x += by.x;
        scrollPos.y += by.y;
        UpdateScrolling();
    }
}

void NativeForm::UpdateScrolling()
{
    // Showing a bar resizes the client, which comes back here: the bars are
    // settled once, from the whole client.
    if (settling || IsIconic(hwnd))
        return;
    settling = true;
    const SIZE bar = ScrollBarSize(WindowDpi(hwnd));
    RECT area;
    GetClientRect(hwnd, &area);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const int width = int(area.right) + (style & WS_VSCROLL ? int(bar.cx) : 0);
    const int height = int(area.bottom) + (style & WS_HSCROLL ? int(bar.cy) : 0);
    // A bar where the controls do not fit the client without bars; the other
    // one only where they then do not fit the room the first one leaves.
    bool horizontal = width < extent.cx, vertical = height < extent.cy;
    if (horizontal != vertical) {
        horizontal = horizontal || width - bar.cx < extent.cx;
        vertical = vertical || height - bar.cy < extent.cy;
    }
    const int pageWidth = std::max(width - (vertical ? int(bar.cx) : 0), 0);
    const int pageHeight = std::max(height - (horizontal ? int(bar.cy) : 0), 0);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    info.nMax = std::max(int(extent.cx) - 1, 0);
    info.nPage = UINT(pageWidth);
    info.nPos = std::clamp(int(scrollPos.x), 0, std::max(int(extent.cx) - pageWidth, 0));
    scrollPos.x = info.nPos;
    SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
    info.nMax = std::max(int(extent.cy) - 1, 0);
    info.nPage = UINT(pageHeight);
    info.nPos = std::clamp(int(scrollPos.y), 0, std::max(int(extent.cy) - pageHeight, 0));
    scrollPos.y = info.nPos;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    SetWindowPos(client, nullptr, -scrollPos.x, -scrollPos.y, extent.cx, extent.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    settling = false;
}

void NativeForm::DpiChanged(int dpi, const RECT& suggested)
{
    if (dpi != form.pixelsPerInch_) {
        form.pixelsPerInch_ = dpi;
        form.Rescale();
    }
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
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

namespace {

bool SessionMayEnd(TApplication& app)
{
    // The closing question already open answers the query: a second one
    // would only stack on it.
    if (ModalBox* question = ModalBox::OpenQuestion())
        return question->Wait() == mrYes;
    if (!app.MainForm())
        return true;
    HWND& session = ModalBox::SessionQueryWindow();
    session = app.MainForm()->Native()->hwnd;
    const bool consent = app.QueryEndSession();
    session = nullptr;
    return consent;
}

}  // namespace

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
        Toolkit::CloseRequested(*form);
        return 0;
    case WM_ACTIVATE:
        // Where the focus was is noted as it moves (FocusMoved).
        if (LOWORD(wParam) == WA_INACTIVE)
            return 0;
        // A minimised window is activated without the focus.
        if (HIWORD(wParam) == 0) {
            native.RestoreFocus();
            Toolkit::FocusArrived(*form);
        }
        return 0;
    case WM_SETFOCUS:
        // The window itself gets the focus where it was activated while
        // minimised and is restored, or was started minimised: the focus
        // arrives now, and with it the activation.
        native.RestoreFocus();
        Toolkit::FocusArrived(*form);
        return 0;
    case WM_DPICHANGED:
        // Moved to a monitor of another DPI, or the DPI changed: laid out
        // again for it, in the frame Windows suggests.
        native.DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SIZE:
        native.UpdateScrolling();
        if (wParam != SIZE_MINIMIZED && GetActiveWindow() == window && !GetFocus())
            native.RestoreFocus();
        return 0;
    case WM_SYSCOMMAND:
        // The taskbar button is the application window's: the program is
        // minimised there.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && ApplicationWindow() && Application && Application->MainForm() == form) {
            MinimizeApplication();
            return 0;
        }
        break;
    case WM_HSCROLL: native.Scroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: native.Scroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
        for (int i = 0; i < 3; ++i)
            native.Scroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case WM_QUERYENDSESSION:
        // Log-off or shut-down asks the closing question; only Yes consents.
        return Application ? SessionMayEnd(*Application) : TRUE;
    case WM_ENDSESSION:
        if (wParam && Application)
            Application->Terminate();
        return 0;
    case WM_DESTROY:
        // Our own destruction detaches the window first: this is another
        // program's doing.
        Toolkit::WindowDestroyed(*form);
        return 0;
    default: break;
    }
    LRESULT result = 0;
    if (HandleChildNotification(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

void Toolkit::CreateForm(TForm& form)
{
    form.native_ = form.window_ = new NativeForm(form);
    form.pixelsPerInch_ = WindowDpi(form.native_->hwnd);
}

// Our own destruction of the window is then not taken for another program's.
void Toolkit::ReleaseForm(TForm& form) { Detach(form.native_->hwnd); }

void Toolkit::SetClientSize(TForm& form, int width, int height)
{
    // Windows lays the window out for its monitor: the frame holds the
    // client scaled as the controls are.
    HWND window = form.native_->hwnd;
    RECT frame{0, 0, form.Scaled(width), form.Scaled(height)};
    AdjustFrame(frame, FormStyle, FormExStyle, WindowDpi(window));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Toolkit::CenterOnDesktop(TForm& form, int outerWidth, int outerHeight)
{
    HWND window = form.native_->hwnd;
    outerWidth = form.Scaled(outerWidth);
    outerHeight = form.Scaled(outerHeight);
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
    GetWindowRect(window, &frame);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Cut in one direction only, the client gets that scroll bar: the frame
    // takes the bar's room in the other direction, where the work area has
    // it, so that the client needs no second one. (1366 x 768 at 125 %: the
    // frame is cut to the height of the screen, and is as much wider as the
    // vertical bar is.)
    const SIZE bar = ScrollBarSize(WindowDpi(window));
    if (height > workHeight && width <= workWidth)
        width += bar.cx;
    else if (width > workWidth && height <= workHeight)
        height += bar.cy;
    width = std::min(width, workWidth);
    height = std::min(height, workHeight);
    left = std::clamp(left, int(work.left), int(work.right) - width);
    top = std::clamp(top, int(work.top), int(work.bottom) - height);
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The picture is the program's icon resource, made from the same image.
void Toolkit::SetIcon(TForm& form, const char* const* /*xpm*/)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [instance](int metric) {
        // Shared: the system frees it with the module.
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(metric),
                                             GetSystemMetrics(metric + 1), LR_DEFAULTCOLOR | LR_SHARED));
    };
    if (HICON big = load(SM_CXICON))
        SendMessageW(form.native_->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = load(SM_CXSMICON))
        SendMessageW(form.native_->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Toolkit::ShowForm(TForm& form)
{
    HWND window = form.native_->hwnd;
    // The first showing takes the state the launching program asked for:
    // minimised, the program waits on the taskbar, the window to be shown
    // when it is restored.
    static bool first = true;
    int show = SW_SHOW;
    if (first) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        if (startup.dwFlags & STARTF_USESHOWWINDOW)
            show = startup.wShowWindow;
    }
    first = false;
    const bool minimized = show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE;
    if (Application && Application->MainForm() == &form) {
        ShowApplicationWindow(minimized ? window : nullptr);
        if (minimized)
            return;
    }
    ShowWindow(window, show == SW_MAXIMIZE || show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOW);
    SetForegroundWindow(window);
}

void Toolkit::HideForm(TForm& form) { ShowWindow(form.native_->hwnd, SW_HIDE); }

void Toolkit::FitClient(TForm& form, const TPoint& extent)
{
    form.Window().extent = {extent.X, extent.Y};
    form.Window().UpdateScrolling();
}

// Tab and Shift+Tab are the layer's own keys here (NativeForm::Tab).
void Toolkit::SetTabChain(TForm& form, const std::vector<TWinControl*>& chain) { form.Window().tabChain = chain; }
