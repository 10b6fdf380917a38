// The layer's message loop: each turn takes one message (delivering the
// timers' ticks while it waits), lets the layer handle its keys, and
// dispatches it. The main loop and every box's modal loop turn the same way.
#include "win32/MessageLoop.h"

#include "common/Toolkit.h"
#include "platform/TForm.h"
#include "platform/TStdCtrls.h"
#include "win32/Native.h"
#include "win32/SystemTimer.h"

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
            Toolkit::Clicked(*static_cast<TButton*>(control));
        return button || edit;
    case VK_ESCAPE: return edit;
    default: return false;
    }
}

bool PumpMessage(MSG& msg, KeyFilter keys)
{
    // The wait for it also delivers the timers' ticks.
    if (!TakeMessage(msg))
        return false;
    if (keys(msg))
        return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}
