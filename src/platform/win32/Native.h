#pragma once
// The Win32 side of the layer's controls, forms and application object.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Colors.h"
#include "platform/TComponent.h"

class TControl;
class TForm;
class TWinControl;

// The layer's UTF-16 strings are Windows' wide strings.
inline const wchar_t* Wide(const String& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::wstring WideString(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
inline String FromWide(std::wstring_view s) { return String(s.begin(), s.end()); }

// A window's text as the layer's string.
String WindowText(HWND window);

// A control's window, and the window its children go into: the same one but
// for a form, whose children sit on its scrolled client. The control is
// found from its window through GWLP_USERDATA.
class NativeControl {
public:
    explicit NativeControl(HWND window) : hwnd(window), client(window) {}
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND hwnd;
    HWND client;
    HFONT font = nullptr;  // owned; null: the system's
    bool ownTextColor = false;
    TColor textColor = clWindowText;
    // What a screen reader calls the control, where that is not its text.
    String accessibleName;
    String accessibleDescription;
};

// The control behind one of our windows, or nullptr.
TControl* ControlOf(HWND window);
// Makes `window` known as `control`'s, and forgets it again.
void Attach(HWND window, TControl* control);
void Detach(HWND window);

// The DPI a window is laid out for: its monitor's where Windows lays out per
// monitor, else the system's.
int WindowDpi(HWND window);
// AdjustWindowRectEx at `dpi`.
void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, int dpi);
// `window`, or EOutOfResources where it could not be made.
HWND CheckedWindow(HWND window);

// An image's side, over its window (TImage.cpp).
NativeControl* NewImage(HWND window);

class NativeForm final : public NativeControl {
public:
    explicit NativeForm(TForm& form);
    ~NativeForm() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Moves the focus one step along the tab chain; back with `backward`.
    void Tab(bool backward);
    // The client's size changed, or the extent of the controls: the scroll
    // bars follow, and the client is moved to where they stand.
    void UpdateScrolling();
    void Scroll(int bar, int request);
    // The window is to be laid out for `dpi` in the frame `suggested`.
    void DpiChanged(int dpi, const RECT& suggested);
    // Puts the focus back where it last was, or on the first control of the
    // tab chain.
    void RestoreFocus();
    // A control of the window got the focus: it is noted, and scrolled into
    // view where the window is smaller than its controls.
    void FocusMoved(HWND control);

    TForm& form;
    std::vector<TWinControl*> tabChain;
    HWND lastFocus = nullptr;
    SIZE extent{0, 0};
    POINT scrollPos{0, 0};
    bool settling = false;
};

class NativeApplication {};

// The window classes of the layer, registered once per process.
namespace WindowClass {
inline constexpr wchar_t Form[] = L"LemniskataForm";
inline constexpr wchar_t Client[] = L"LemniskataClient";  // a form's scrolled client, a group's inside
inline constexpr wchar_t Image[] = L"LemniskataImage";
inline constexpr wchar_t Box[] = L"LemniskataBox";
inline constexpr wchar_t Parking[] = L"LemniskataParking";
inline constexpr wchar_t Application[] = L"LemniskataApplication";
}  // namespace WindowClass

void RegisterWindowClasses();

// The application window: the taskbar button, titled with the application
// title and showing the program's icon, and the owner of the forms. Made with
// the application object, shown with the main window. Where the program
// starts minimised, it is shown minimised, and `hiddenUntilRestored` is shown
// when the user restores it.
void CreateApplicationWindow(const String& title);
void DestroyApplicationWindow();
HWND ApplicationWindow();
void ShowApplicationWindow(HWND hiddenUntilRestored);
// The main window's minimise: the application window is minimised, and the
// windows it owns are hidden until it is restored.
void MinimizeApplication();
// Where a control's window waits while it has no parent: a hidden top-level
// window of the layer's own.
HWND ParkingWindow();

// Handles WM_COMMAND and WM_CTLCOLOR* for the windows that hold controls: a
// form's client and a group box. Returns true when `result` is the answer.
bool HandleChildNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The face of our windows: "MS Sans Serif", else "Microsoft Sans Serif", else
// a face with their widths (Liberation Sans, Arimo, Nimbus Sans), the first of
// them that has the Czech letters; else the system's message face.
const std::wstring& UiFamily();
// The window's font at `pixelHeight`, condensed to `stretch` percent of its
// normal width when stretch is between 1 and 99.
HFONT CreateWindowFont(int pixelHeight, int stretch = 0);

// The brush of clBtnFace, the background of the window and its controls.
HBRUSH ButtonFaceBrush();
