#include "platform/TApplication.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <string>

#include "common/FocusRecord.h"
#include "common/Pacing.h"
#include "platform/Dialogs.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"
#include "rtl/SysUtils.h"
#include "win32/ModalBox.h"
#include "win32/Native.h"
#include "win32/SystemTimer.h"

String WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), length + 1)));
    return FromWide(text);
}

NativeControl::~NativeControl()
{
    if (font)
        DeleteObject(font);
}

TControl* ControlOf(HWND window)
{
    // Only windows the layer made for a control carry it, as a property.
    if (!window)
        return nullptr;
    return static_cast<TControl*>(GetPropW(window, L"Lemniskata.Control"));
}

void Attach(HWND window, TControl* control) { SetPropW(window, L"Lemniskata.Control", control); }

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
        auto* face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        add(WindowClass::Form, NativeForm::WindowProc, CS_HREDRAW | CS_VREDRAW, face, icon);
        add(WindowClass::Client, ClientProc, 0, face, nullptr);
        add(WindowClass::Image, ImageProcForward, 0, face, nullptr);
        add(WindowClass::Box, ModalBox::WindowProc, CS_SAVEBITS, face, nullptr);
        add(WindowClass::Parking, ParkingProc, 0, face, nullptr);
        return true;
    }();
    (void)registered;
}

HWND ParkingWindow()
{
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
    HGDIOBJ old = SelectObject(dc, native.font ? native.font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring title = WideString(WindowText(window));
    if (!title.empty()) {
        SIZE size{};
        GetTextExtentPoint32W(dc, title.c_str(), int(title.size()), &size);
        const int left = MulDiv(8, GetDeviceCaps(dc, LOGPIXELSX), 96);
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
    if (HandleChildNotification(message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT) {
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
    if (message == WM_GETFONT) {
        const TControl* control = ControlOf(window);
        return control ? reinterpret_cast<LRESULT>(control->Native()->font) : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool HandleChildNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND: {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (!control)
            return false;
        const WORD code = HIWORD(wParam);
        // A button notifies its double click in place of its second click.
        if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
            if (auto* button = dynamic_cast<TButton*>(ControlOf(control))) {
                button->Click();
                result = 0;
                return true;
            }
        }
        // Edits and buttons tell their window whenever they get the focus:
        // the window notes where it is and brings it into view.
        if ((code == EN_SETFOCUS && dynamic_cast<TEdit*>(ControlOf(control))) ||
            (code == BN_SETFOCUS && dynamic_cast<TButton*>(ControlOf(control)))) {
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
        const TColor color = control && control->Native()->ownTextColor ? control->Native()->textColor : clWindowText;
        const std::uint32_t argb = ColorToArgb(color);
        SetTextColor(dc, RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
        if (message == WM_CTLCOLOREDIT) {
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        } else {
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            result = reinterpret_cast<LRESULT>(ButtonFaceBrush());
        }
        return true;
    }
    default: return false;
    }
}

namespace {

bool PreTranslateFormKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR)
        return false;
    TControl* control = ControlOf(msg.hwnd);
    if (!control)
        return false;
    auto* form = dynamic_cast<TForm*>(ControlOf(GetAncestor(msg.hwnd, GA_ROOT)));
    if (!form)
        return false;
    const bool button = dynamic_cast<TButton*>(control) != nullptr;
    const bool edit = dynamic_cast<TEdit*>(control) != nullptr;
    if (msg.message == WM_CHAR) {
        // What the key-downs below used up would only beep as characters.
        const wchar_t c = wchar_t(msg.wParam);
        return (button || edit) && (c == L'\r' || c == L'\t' || c == L'\x1b');
    }
    switch (msg.wParam) {
    case VK_TAB:
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
            return false;
        static_cast<NativeForm*>(form->Native())->Tab(GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_RETURN:
        // A focused button is pressed by Enter; an edit has no default button
        // behind it, so there Enter does nothing.
        if (button && !(msg.lParam & (1 << 30)))  // not a repeat
            static_cast<TButton*>(control)->Click();
        return button || edit;
    case VK_ESCAPE: return edit;
    default: return false;
    }
}

}  // namespace

bool PreTranslateKey(const MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    if (ModalBox* box = ModalBox::Of(msg.hwnd))
        return box->PreTranslateKey(msg);
    return PreTranslateFormKey(msg);
}

bool PumpMessage(MSG& msg)
{
    // The wait for it also delivers the timers' ticks.
    if (!TakeMessage(msg))
        return false;
    if (PreTranslateKey(msg))
        return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

TApplication::TApplication(std::u16string_view exePath)
    : TComponent(nullptr),
      title_(DefaultTitle(exePath)),
      focusedWindow_(std::make_unique<FocusRecord>()),
      pacing_(std::make_unique<Pacing>()),
      native_(std::make_unique<NativeApplication>())
{
    Application = this;
    RegisterWindowClasses();
    CreateApplicationWindow(title_);
}

TApplication::~TApplication()
{
    DestroyComponents();
    DestroyApplicationWindow();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    terminated_ = false;
    exitCode_ = 0;
    if (mainForm_)
        mainForm_->Show();
    MSG msg{};
    while (PumpMessage(msg)) {}
    if (exitCode_ == 0)
        exitCode_ = int(msg.wParam);
}

void TApplication::Terminate()
{
    // Posted, so the handler that asked finishes first; then the loop ends.
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::MainWindowLost()
{
    if (terminated_ && exitCode_ != 0)
        return;
    const std::wstring title = WideString(title_);
    std::fprintf(stderr, "%ls: the main window was destroyed by another program\n", title.c_str());
    std::fflush(stderr);
    terminated_ = true;
    exitCode_ = 1;
    PostQuitMessage(1);
}

bool TApplication::QueryEndSession()
{
    // The closing question already open answers the query: a second one
    // would only stack on it.
    if (ModalBox* question = ModalBox::OpenQuestion())
        return question->Wait() == mrYes;
    if (!mainForm_)
        return true;
    HWND& session = ModalBox::SessionQueryWindow();
    session = mainForm_->Native()->hwnd;
    const bool consent = mainForm_->CloseQuery();
    session = nullptr;
    return consent;
}

namespace {

// Where not even a box can be made, the message goes to stderr.
void ReportUnshown(const String& title, const String& text)
{
    std::fprintf(stderr, "%ls: %ls\n", WideString(title).c_str(), WideString(text).c_str());
    std::fflush(stderr);
}

}  // namespace

void TApplication::HandleException(const std::exception& error)
{
    ModalBox box(ModalBox::Icon::Error, title_, ErrorBoxText(error.what()), {{u"OK", 1}}, 1, 1);
    try {
        box.Run();
    } catch (const std::exception&) {
        ReportUnshown(title_, ErrorBoxText(error.what()));
    }
}

namespace {

void ShowApplicationError(const std::exception& error, const String& module)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    const std::string className = known ? known->ClassName() : "Exception";
    // The message, and a full stop unless it ends with one.
    String message = ErrorBoxText(error.what());
    if (message.empty() || message.back() != u'.')
        message += u'.';
    char address[32];
    std::snprintf(address, sizeof address, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))));
    const std::string_view addressText(address);
    const String text = u"Exception " + String(className.begin(), className.end()) + u" in module " + module + u" at " +
        String(addressText.begin(), addressText.end()) + u".\r\n" + message + u"\r\n";
    ModalBox box(ModalBox::Icon::Error, u"Application Error", text, {{u"OK", 1}}, 1, 1);
    try {
        box.Run(nullptr);
    } catch (const std::exception&) {
        ReportUnshown(u"Application Error", text);
    }
}

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

int RunApplication(int /*argc*/, char* /*argv*/[], const std::function<void()>& body)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Nothing is taken from the command line; the title comes from the
    // executable's own path.
    const std::wstring exePath = ExecutablePath();
    const std::wstring module = exePath.substr(exePath.find_last_of(L"\\/") + 1);

    int exitCode = 0;
    {
        TApplication app(FromWide(exePath));
        try {
            body();
            exitCode = app.ExitCode();
        } catch (const std::exception& error) {
            ShowApplicationError(error, FromWide(module));
            exitCode = 1;
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
