// The application's own window: never seen, it carries the program's taskbar
// button with the application title and icon, and owns the forms. Minimising
// the main window minimises it, the forms going with it; restoring it from
// the taskbar brings them back, and its Close asks the main window.
#include <windows.h>

#include <vector>

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "win32/ModalBox.h"
#include "win32/Native.h"

namespace {

HWND applicationWindow = nullptr;
// The forms that the minimising hid, to be shown again on restoring.
std::vector<HWND> hiddenForms;

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;

HWND MainWindow() { return Application && Application->MainForm() ? Application->MainForm()->Native()->hwnd : nullptr; }

// The window that is to have the keyboard: an open box of ours, or the main
// window.
HWND ActiveTarget()
{
    if (HWND owner = ModalBox::DefaultOwner();
        owner && owner != applicationWindow && IsWindowVisible(owner) && IsWindowEnabled(owner))
        return owner;
    HWND main = MainWindow();
    return main && IsWindowVisible(main) ? main : nullptr;
}

void Restored()
{
    for (HWND form : hiddenForms)
        if (IsWindow(form))
            ShowWindow(form, SW_SHOWNA);
    hiddenForms.clear();
    if (HWND target = ActiveTarget())
        SetActiveWindow(target);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: MinimizeApplication(); return 0;
        case SC_RESTORE:
            if (IsIconic(window)) {
                DefWindowProcW(window, message, wParam, lParam);
                Restored();
                return 0;
            }
            break;
        default: break;
        }
        break;
    case WM_CLOSE:
        // The taskbar button's Close: the same question as the window's.
        if (Application && Application->MainForm())
            Application->MainForm()->Close();
        return 0;
    case WM_ACTIVATE:
        // Activated through its taskbar button: the keyboard goes on to the
        // main window, or to the box open over it.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            if (HWND target = ActiveTarget())
                PostMessageW(window, WM_APP, 0, reinterpret_cast<LPARAM>(target));
        return 0;
    case WM_APP:
        if (GetActiveWindow() == window && IsWindow(reinterpret_cast<HWND>(lParam)))
            SetActiveWindow(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_QUERYENDSESSION: return TRUE;  // the main window answers for the program
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND ApplicationWindow() { return applicationWindow; }

void CreateApplicationWindow(const String& title)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = WindowProc;
    c.hInstance = instance;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = WindowClass::Application;
    c.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    RegisterClassExW(&c);
    // Of no size, and off the screen, so that no pixel of it ever shows.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN) - 100, top = GetSystemMetrics(SM_YVIRTUALSCREEN) - 100;
    applicationWindow = CheckedWindow(CreateWindowExW(0, WindowClass::Application, Wide(title), Style, left, top, 0, 0,
                                                      nullptr, nullptr, instance, nullptr));
    auto icon = [instance](int metric) {
        // Shared: the system frees it with the module.
        return reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(metric),
                                                   GetSystemMetrics(metric + 1), LR_DEFAULTCOLOR | LR_SHARED));
    };
    SendMessageW(applicationWindow, WM_SETICON, ICON_BIG, icon(SM_CXICON));
    SendMessageW(applicationWindow, WM_SETICON, ICON_SMALL, icon(SM_CXSMICON));
}

void DestroyApplicationWindow()
{
    if (applicationWindow)
        DestroyWindow(applicationWindow);
    applicationWindow = nullptr;
    hiddenForms.clear();
}

void ShowApplicationWindow(HWND hiddenUntilRestored)
{
    if (!applicationWindow)
        return;
    if (hiddenUntilRestored)
        hiddenForms.push_back(hiddenUntilRestored);
    ShowWindow(applicationWindow, hiddenUntilRestored ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
}

void MinimizeApplication()
{
    if (!applicationWindow || IsIconic(applicationWindow))
        return;
    // The windows it owns go with it, and come back with it.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) {
            if (window != applicationWindow && IsWindowVisible(window) &&
                GetWindow(window, GW_OWNER) == applicationWindow) {
                hiddenForms.push_back(window);
                ShowWindow(window, SW_HIDE);
            }
            return TRUE;
        },
        0);
    ShowWindow(applicationWindow, SW_MINIMIZE);
}
