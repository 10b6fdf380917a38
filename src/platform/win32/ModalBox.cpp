/*
 * Builds a message box out of plain Win32 controls and runs it in a nested message loop. Run
 * creates and lays out the window, puts the box on a shared stack of open boxes, disables the
 * owner or the thread's windows, and waits; afterwards it undoes this in an order that keeps
 * activation right. Keys reach the box through the free PreTranslateKey, clicks and closing
 * through WindowProc, and both end in Finish, which sets the flag the loop tests. The stack holds
 * plain pointers to boxes that are inside Run, the innermost last, so boxes can nest and be found
 * from a window.
 */
#include "win32/ModalBox.h"

#include <algorithm>

#include "common/FocusRecord.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "rtl/SysUtils.h"
#include "win32/MessageLoop.h"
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
    // The virtual-key codes of letters are their upper-case ASCII codes, so the result can be
    // compared with a key-down's wParam: "&Yes" gives 'Y'. Other characters come back unchanged.
    wchar_t c = wchar_t(text[amp + 1]);
    if (c >= L'a' && c <= L'z')
        c = wchar_t(c - L'a' + L'A');
    return c;
}

// The class of the boxes' windows, registered once per process.
void RegisterBoxClass()
{
    // The initialiser runs on the first call only. A failed registration is not retried; it shows
    // when Create cannot make its window.
    static const bool registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.style = CS_SAVEBITS;
        c.lpfnWndProc = ModalBox::WindowProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        c.lpszClassName = WindowClass::Box;
        return RegisterClassExW(&c) != 0;
    }();
    (void)registered;
}

}  // namespace

ModalBox::ModalBox(Icon icon, String caption, String text, std::vector<Button> buttons, int defaultResult,
                   int escapeResult, int closeResult)
    : icon_(icon),
      caption_(std::move(caption)),
      text_(std::move(text)),
      buttons_(std::move(buttons)),
      escapeResult_(escapeResult),
      closeResult_(closeResult)
{
    // The default is kept as an index. If no button has `defaultResult` it stays 0, the first
    // button; if several have it, the last one wins.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].result == defaultResult)
            default_ = i;
}

HWND ModalBox::DefaultOwner()
{
    if (!OpenBoxes().empty())
        return OpenBoxes().back()->window_;
    // The application window is never a box's: it has no place on the
    // screen.
    if (HWND active = GetActiveWindow(); active && active != ApplicationWindow())
        return active;
    // Reached when no usable window of this thread is active, for example while another program is
    // in front. A hidden main form is no owner, so the box then opens without one.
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
    // GA_ROOT follows parents, not owners: a button leads to its box, but a box does not lead on
    // to the form that owns it.
    HWND root = GetAncestor(window, GA_ROOT);
    for (ModalBox* box : OpenBoxes())
        if (box->window_ == root)
            return box;
    return nullptr;
}

ModalBox* ModalBox::OpenQuestion()
{
    for (auto box = OpenBoxes().rbegin(); box != OpenBoxes().rend(); ++box)
        if ((*box)->icon_ == Icon::Question)
            return *box;
    return nullptr;
}

// Ends when Finish has set `done_` or when the loop meets WM_QUIT; a box left unanswered by a quit
// counts as closed. Both flags stay set, so an object serves for one Run. A nested Wait on an open
// box ends on the same flag, and the outer one then returns the same result.
int ModalBox::Wait()
{
    MSG msg{};
    while (!done_ && !quit_) {
        if (!PumpMessage(msg, ::PreTranslateKey)) {
            // The box's own loop takes the quit request too, and passes it on.
            quit_ = true;
            PostQuitMessage(int(msg.wParam));
        }
    }
    return done_ ? result_ : closeResult_;
}

// Handed out by reference so that other code can set and clear it; Run reads it once, as the box
// opens.
HWND& ModalBox::SessionQueryWindow()
{
    static HWND window = nullptr;
    return window;
}

namespace {

// Windows' own calls for the reason shown on its shut-down screen, where it
// has them.
using ReasonCreate = BOOL WINAPI(HWND, LPCWSTR);
using ReasonDestroy = BOOL WINAPI(HWND);
// Looked up by name at run time, so the program still starts where user32 lacks the function. The
// result is then null and must be tested before use.
template <class F> F* User32(const char* name)
{
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

bool PreTranslateKey(const MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    // An open box has the last word on its keys: when it declines one, the form's handling is not
    // tried and the message is dispatched normally.
    if (ModalBox* box = ModalBox::Of(msg.hwnd))
        return box->PreTranslateKey(msg);
    return PreTranslateFormKey(msg);
}

int ModalBox::Run() { return Run(DefaultOwner()); }

int ModalBox::Run(HWND owner)
{
    RegisterBoxClass();
    // Read before the box exists, because showing it moves the focus.
    HWND focus = GetFocus();
    // Comes before any other window is touched: if it throws, nothing is disabled and the box is
    // not on the stack.
    Create(owner);
    FocusRecord::Scope record(Application ? &Application->FocusedWindow() : nullptr, window_);
    OpenBoxes().push_back(this);
    // A box without an owner is modal to every window of the program.
    std::vector<HWND> disabled;
    if (owner) {
        // Only a window that was enabled is noted. An owner already disabled by someone else must
        // stay so after this box closes.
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
    // Asked while the session is to end: Windows' shut-down screen says why
    // the program waits.
    HWND session = SessionQueryWindow();
    static auto* reasonCreate = User32<ReasonCreate>("ShutdownBlockReasonCreate");
    static auto* reasonDestroy = User32<ReasonDestroy>("ShutdownBlockReasonDestroy");
    // True only if the reason was really registered, so that it is withdrawn below exactly in that
    // case.
    const bool reason = session && reasonCreate && reasonDestroy && reasonCreate(session, Wide(text_));
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    if (!buttonWindows_.empty())
        SetFocus(buttonWindows_[default_]);

    const int result = Wait();

    if (reason)
        reasonDestroy(session);
    // The record and the owner come back before the box goes: the owner is
    // activated as the box disappears, and that is no new activation.
    record.Restore();
    OpenBoxes().erase(std::find(OpenBoxes().begin(), OpenBoxes().end(), this));
    // Must precede DestroyWindow: Windows does not activate a disabled owner, and would bring some
    // other window to the front instead, perhaps another program's.
    for (HWND window : disabled)
        EnableWindow(window, TRUE);
    DestroyWindow(window_);
    window_ = nullptr;
    // The controls only borrow the font from WM_SETFONT, so it is deleted after they have gone
    // with their parent.
    DeleteObject(font_);
    font_ = nullptr;
    // Messages handled during the wait may have destroyed either window, hence the IsWindow tests.
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return result;
}

namespace {

// The system's message font at `dpi`.
HFONT MessageFont(int dpi)
{
    using ForDpi = BOOL WINAPI(UINT, UINT, PVOID, UINT, UINT);
    static auto* forDpi = User32<ForDpi>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // Without the per-DPI call the metrics are for the screen's DPI, and the height is scaled by
    // hand: -12 on a 96 DPI screen becomes -18 for 144. The caller owns the font returned.
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi))) {
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        HDC screen = GetDC(nullptr);
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Used both to create the window and to compute its frame, so the two agree. WS_VISIBLE is absent:
// the box appears only when Run shows it, already laid out.
constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

}  // namespace

void ModalBox::Create(HWND owner)
{
    // With no owner to stay above, the box is made topmost instead.
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | (owner ? 0 : WS_EX_TOPMOST);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    window_ = CheckedWindow(CreateWindowExW(exStyle, WindowClass::Box, Wide(caption_), BoxStyle, 0, 0, 0, 0, owner,
                                            nullptr, instance, nullptr));
    // Set only after creation, so WindowProc sees a null pointer for the messages sent while the
    // window is being made.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Destroying the box takes the controls made so far with it. The throw means that code after a
    // `fail()` can rely on its handle.
    auto fail = [this] {
        DestroyWindow(window_);
        window_ = nullptr;
        buttonWindows_.clear();
        throw EOutOfResources("Error creating window");
    };

    if (icon_ != Icon::None) {
        // The picture's control is numbered after the system icon it shows.
        const auto* which = icon_ == Icon::Question ? IDI_QUESTION : IDI_HAND;
        picture_ = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 0, 0, window_,
                                   reinterpret_cast<HMENU>(reinterpret_cast<UINT_PTR>(which)), instance, nullptr);
        if (!picture_)
            fail();
        SendMessageW(picture_, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, which)), 0);
    }
    // SS_NOPREFIX shows an "&" in the text as it is, matching DT_NOPREFIX in Arrange's
    // measurement.
    label_ = CreateWindowExW(0, L"STATIC", Wide(text_), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                             window_, nullptr, instance, nullptr);
    if (!label_)
        fail();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Button i gets the id 100 + i, so the third is 102; WindowProc subtracts the same 100 to
        // find the index.
        HWND button = CreateWindowExW(
            0, L"BUTTON", Wide(buttons_[i].text),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, 0, 0, 0,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), instance, nullptr);
        if (!button)
            fail();
        buttonWindows_.push_back(button);
    }

    SIZE size{};
    // Needs all the controls to exist, since it sizes and places them; until now they and the box
    // have had no size.
    Arrange(owner ? WindowDpi(owner) : WindowDpi(nullptr), size);
    // Over the owner, within the work area of its monitor; without one, at
    // the centre of the primary screen.
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT work = over;
    if (owner) {
        GetWindowRect(owner, &over);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor))
            work = monitor.rcWork;
    }
    int left = over.left + (over.right - over.left - size.cx) / 2;
    int top = over.top + (over.bottom - over.top - size.cy) / 2;
    // The upper limit is applied first and the lower one last, so a box larger than the work area
    // keeps its left and top edges in view. In a work area from 0 to 1920, a box 400 wide wanted
    // at 1700 goes to 1520.
    left = std::max(std::min(left, int(work.right) - int(size.cx)), int(work.left));
    top = std::max(std::min(top, int(work.bottom) - int(size.cy)), int(work.top));
    SetWindowPos(window_, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Measures the texts in the font for `dpi`, derives the client size from them, then places the
// controls and swaps the font. It runs at creation and again on each WM_DPICHANGED, so it must not
// assume a first call.
void ModalBox::Arrange(int dpi, SIZE& frameSize)
{
    HFONT font = MessageFont(dpi);
    // Lengths below are written for 96 DPI: 12 becomes 18 at 144.
    auto scaled = [dpi](int length) { return MulDiv(length, dpi, 96); };

    // The text wraps at half the width of the box's monitor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor))
        screenWidth = monitor.rcMonitor.right - monitor.rcMonitor.left;
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    const std::wstring text = WideString(text_);
    RECT textRect{0, 0, std::max(screenWidth / 2, 100), 0};
    // DT_CALCRECT draws nothing; it sets `right` to the width of the widest line and `bottom` to
    // the height of the wrapped text.
    DrawTextW(screen, text.c_str(), int(text.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int buttonWidth = scaled(75);
    // All buttons share one width, that of the widest label plus padding, but at least the scaled
    // 75. The "&" is not counted, as DT_NOPREFIX is left out here.
    for (const Button& b : buttons_) {
        RECT r{};
        const std::wstring label = WideString(b.text);
        DrawTextW(screen, label.c_str(), int(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        buttonWidth = std::max(buttonWidth, int(r.right) + scaled(16));
    }
    // The font must be out of the device context before that is released, and before a later call
    // deletes the font.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);

    const int margin = scaled(12), gap = scaled(6), buttonHeight = scaled(23);
    // The static control draws what fits its width exactly; a little room
    // keeps the last glyph, a full stop say, from being cut or wrapped away.
    const int slack = scaled(4);
    // The metric is for the system's DPI, so it is converted from there: 32 at 96 becomes 48 at
    // 144.
    const int iconSize = icon_ == Icon::None ? 0 : MulDiv(GetSystemMetrics(SM_CXICON), dpi, WindowDpi(nullptr));
    const int textLeft = margin + (iconSize ? iconSize + margin : 0);
    const int textWidth = textRect.right + slack, textHeight = textRect.bottom;
    const int row = std::max(iconSize, textHeight);
    // Two buttons 75 wide with a gap of 6 take 156; with margins of 12 the client is then at least
    // 180 wide, however short the text.
    const int buttonsWidth = int(buttons_.size()) * buttonWidth + (int(buttons_.size()) - 1) * gap;
    const int clientWidth = std::max(textLeft + textWidth + margin, buttonsWidth + 2 * margin);
    // At 96 DPI, one line of text beside a 32 pixel icon gives 12 + 32 + 12 + 23 + 12 = 91.
    const int clientHeight = margin + row + margin + buttonHeight + margin;

    if (picture_)
        SetWindowPos(picture_, nullptr, margin, margin + (row - iconSize) / 2, iconSize, iconSize, SWP_NOZORDER);
    SetWindowPos(label_, nullptr, textLeft, margin + (row - textHeight) / 2, textWidth, textHeight, SWP_NOZORDER);
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = clientHeight - margin - buttonHeight;
    for (HWND button : buttonWindows_) {
        SetWindowPos(button, nullptr, x, y, buttonWidth, buttonHeight, SWP_NOZORDER);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        x += buttonWidth + gap;
    }
    // The old font goes only now that every control has been given the new one.
    if (font_)
        DeleteObject(font_);
    font_ = font;

    RECT frame{0, 0, clientWidth, clientHeight};
    // The extended style is read back from the window, because Create varies it with the owner.
    // The frame grows outwards from the client, so its left and top may be negative and only the
    // differences are the size.
    AdjustFrame(frame, BoxStyle, DWORD(GetWindowLongW(window_, GWL_EXSTYLE)), dpi);
    frameSize = {frame.right - frame.left, frame.bottom - frame.top};
}

// The first answer wins and later ones are ignored. The window is left alone here, so this may be
// called from within WindowProc; Run destroys it once Wait has seen the flag.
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
    // Adding `count` keeps the index from going negative, as the remainder of a negative number is
    // negative: of three buttons, one step back from 0 gives (-1 + 3) % 3 = 2. If no button has
    // the focus, either direction goes to the first.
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
        // Space is let through, here and as a key-down, so that the focused button handles it
        // itself and reports the press through WM_COMMAND.
        return c == L'\r' || c == L'\x1b' || c == L'\t' || (c > L' ' && c != 0x7F);
    }
    const auto key = static_cast<int>(msg.wParam);
    if (msg.message == WM_SYSKEYDOWN && key == VK_F4)
        return false;  // closes the box, through WM_CLOSE
    switch (key) {
    case VK_RETURN: {
        const int focused = FocusedButton();
        // Enter presses the focused button, and the default one only when the focus is on none.
        Finish(buttons_[focused < 0 ? default_ : std::size_t(focused)].result);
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
    // Alt+letter arrives as WM_SYSKEYDOWN with the same key code, so it matches here too. With two
    // buttons of the same letter the first is taken; a label without one gives 0 and is passed
    // over.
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
            // The id must map to one of the buttons; any other is swallowed without effect.
            if (index >= 0 && index < int(box->buttons_.size()))
                box->Finish(box->buttons_[std::size_t(index)].result);
            return 0;
        }
        break;
    // Not passed to DefWindowProcW, which would destroy the window while Run and its loop still
    // use it.
    case WM_CLOSE:
        if (box)
            box->Finish(box->closeResult_);
        return 0;
    case WM_DPICHANGED:
        // On a monitor of another DPI the box is laid out again for it, at
        // the place Windows suggests.
        if (box) {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SIZE size{};
            // Only the position is taken from Windows' suggestion; the size comes from measuring
            // the texts anew, since they need not scale evenly.
            box->Arrange(LOWORD(wParam), size);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, size.cx, size.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        // The text's background is set to the same colour as the returned brush, so the label and
        // picture blend into the box.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(ButtonFaceBrush());
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
