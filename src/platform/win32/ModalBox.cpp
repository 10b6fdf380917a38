#include "win32/ModalBox.h"

#include <algorithm>

#include "common/FocusRecord.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "win32/Native.h"

namespace {

std::vector<ModalBox*>& OpenBoxes()
{
    static std::vector<ModalBox*> boxes;
    return boxes;
}

// The letter after "&", in upper case; 0 for none.
wchar_t AccessLetter(const String& text)
{
    const auto amp = text.find(u'&');
    if (amp == String::npos || amp + 1 >= text.size())
        return 0;
    wchar_t c = wchar_t(text[amp + 1]);
    if (c >= L'a' && c <= L'z')
        c = wchar_t(c - L'a' + L'A');
    return c;
}

}  // namespace

ModalBox::ModalBox(Icon icon, String caption, String text, std::vector<Button> buttons, int escapeResult,
                   int closeResult)
    : icon_(icon),
      caption_(std::move(caption)),
      text_(std::move(text)),
      buttons_(std::move(buttons)),
      escapeResult_(escapeResult),
      closeResult_(closeResult)
{
}

HWND ModalBox::DefaultOwner()
{
    if (!OpenBoxes().empty())
        return OpenBoxes().back()->window_;
    if (HWND active = GetActiveWindow())
        return active;
    if (Application && Application->MainForm()) {
        HWND main = Application->MainForm()->Native()->hwnd;
        if (IsWindowVisible(main))
            return main;
    }
    return nullptr;
}

ModalBox* ModalBox::Of(HWND window)
{
    if (!window)
        return nullptr;
    HWND root = GetAncestor(window, GA_ROOT);
    for (ModalBox* box : OpenBoxes())
        if (box->window_ == root)
            return box;
    return nullptr;
}

int ModalBox::Run() { return Run(DefaultOwner()); }

int ModalBox::Run(HWND owner)
{
    RegisterWindowClasses();
    HWND focus = GetFocus();
    Create(owner);
    FocusRecord::Scope record(Application ? &Application->FocusedWindow() : nullptr, window_);
    OpenBoxes().push_back(this);
    // A box without an owner is modal to every window of the program.
    std::vector<HWND> disabled;
    if (owner) {
        if (IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            disabled.push_back(owner);
        }
    } else {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM list) {
                auto& windows = *reinterpret_cast<std::vector<HWND>*>(list);
                if (IsWindowVisible(window) && IsWindowEnabled(window)) {
                    EnableWindow(window, FALSE);
                    windows.push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&disabled));
        EnableWindow(window_, TRUE);
    }
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    if (!buttonWindows_.empty())
        SetFocus(buttonWindows_.front());

    MSG msg{};
    bool quit = false;
    while (!done_) {
        if (!PumpMessage(msg)) {
            quit = true;
            break;
        }
    }

    // The record and the owner come back before the box goes: the owner is
    // activated as the box disappears, and that is no new activation.
    record.Restore();
    OpenBoxes().erase(std::find(OpenBoxes().begin(), OpenBoxes().end(), this));
    for (HWND window : disabled)
        EnableWindow(window, TRUE);
    DestroyWindow(window_);
    window_ = nullptr;
    DeleteObject(font_);
    font_ = nullptr;
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    if (quit)
        PostQuitMessage(int(msg.wParam));  // for the loop outside
    return done_ ? result_ : closeResult_;
}

void ModalBox::Create(HWND owner)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font_ = CreateFontIndirectW(&metrics.lfMessageFont);

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    auto scaled = [dpi](int length) { return MulDiv(length, dpi, 96); };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);

    // The text wraps at half the screen's width.
    HGDIOBJ old = SelectObject(screen, font_);
    const std::wstring text = WideString(text_);
    RECT textRect{0, 0, std::max(screenWidth / 2, 100), 0};
    DrawTextW(screen, text.c_str(), int(text.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int buttonWidth = scaled(75);
    for (const Button& b : buttons_) {
        RECT r{};
        const std::wstring label = WideString(b.text);
        DrawTextW(screen, label.c_str(), int(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        buttonWidth = std::max(buttonWidth, int(r.right) + scaled(16));
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);

    const int margin = scaled(12), gap = scaled(6), buttonHeight = scaled(23);
    const int iconSize = icon_ == Icon::None ? 0 : GetSystemMetrics(SM_CXICON);
    const int textLeft = margin + (iconSize ? iconSize + margin : 0);
    const int textWidth = textRect.right, textHeight = textRect.bottom;
    const int row = std::max(iconSize, textHeight);
    const int buttonsWidth = int(buttons_.size()) * buttonWidth + (int(buttons_.size()) - 1) * gap;
    const int clientWidth = std::max(textLeft + textWidth + margin, buttonsWidth + 2 * margin);
    const int clientHeight = margin + row + margin + buttonHeight + margin;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | (owner ? 0 : WS_EX_TOPMOST);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    window_ =
        CreateWindowExW(exStyle, WindowClass::Box, Wide(caption_), style, (screenWidth - width) / 2,
                        (screenHeight - height) / 2, width, height, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    if (iconSize) {
        // The picture's control is numbered after the system icon it shows.
        const auto* which = icon_ == Icon::Question ? IDI_QUESTION : IDI_HAND;
        HWND picture = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin,
                                       margin + (row - iconSize) / 2, iconSize, iconSize, window_,
                                       reinterpret_cast<HMENU>(reinterpret_cast<UINT_PTR>(which)),
                                       GetModuleHandleW(nullptr), nullptr);
        SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, which)), 0);
    }
    HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft,
                                 margin + (row - textHeight) / 2, textWidth, textHeight, window_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    int x = (clientWidth - buttonsWidth) / 2;
    const int y = clientHeight - margin - buttonHeight;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        HWND button =
            CreateWindowExW(0, L"BUTTON", Wide(buttons_[i].text),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y,
                            buttonWidth, buttonHeight, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        buttonWindows_.push_back(button);
        x += buttonWidth + gap;
    }
}

void ModalBox::Finish(int result)
{
    if (done_)
        return;
    done_ = true;
    result_ = result;
}

int ModalBox::FocusedButton() const
{
    HWND focus = GetFocus();
    for (std::size_t i = 0; i < buttonWindows_.size(); ++i)
        if (buttonWindows_[i] == focus)
            return int(i);
    return -1;
}

void ModalBox::MoveFocus(int step)
{
    const int count = int(buttonWindows_.size());
    if (count == 0)
        return;
    const int current = FocusedButton();
    const int next = current < 0 ? 0 : ((current + step) % count + count) % count;
    SetFocus(buttonWindows_[std::size_t(next)]);
}

bool ModalBox::PreTranslateKey(const MSG& msg)
{
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyDown && !character)
        return false;
    if (character) {
        // The keys below act on their key-down; their characters would only beep.
        const wchar_t c = wchar_t(msg.wParam);
        return c == L'\r' || c == L'\x1b' || c == L'\t' || (c > L' ' && c != 0x7F);
    }
    const auto key = static_cast<int>(msg.wParam);
    if (msg.message == WM_SYSKEYDOWN && key == VK_F4)
        return false;  // closes the box, through WM_CLOSE
    switch (key) {
    case VK_RETURN: {
        const int focused = FocusedButton();
        Finish(buttons_[std::size_t(focused < 0 ? 0 : focused)].result);
        return true;
    }
    case VK_ESCAPE: Finish(escapeResult_); return true;
    case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); return true;
    case VK_LEFT:
    case VK_UP: MoveFocus(-1); return true;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(1); return true;
    default: break;
    }
    for (const Button& b : buttons_)
        if (const wchar_t letter = AccessLetter(b.text); letter && key == letter) {
            Finish(b.result);
            return true;
        }
    return false;
}

LRESULT CALLBACK ModalBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<ModalBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (box && HIWORD(wParam) == BN_CLICKED) {
            const int index = int(LOWORD(wParam)) - 100;
            if (index >= 0 && index < int(box->buttons_.size()))
                box->Finish(box->buttons_[std::size_t(index)].result);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (box)
            box->Finish(box->closeResult_);
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(ButtonFaceBrush());
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
