#pragma once
// Layer-internal: the program's own message boxes. Their captions and button
// texts are the program's, the same on a Windows of any language.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/TComponent.h"

// Keys that the layer handles itself before a message is dispatched: in an
// open box those of the box, else those of a form (PreTranslateFormKey).
// Returns true when the message was used up.
bool PreTranslateKey(const MSG& msg);

class ModalBox {
public:
    enum class Icon { None, Question, Error };
    struct Button {
        String text;  // "&Yes": Y, with or without Alt, presses it
        int result;
    };

    // The button of `defaultResult` is the default one and has the focus
    // when the box opens. Escape gives `escapeResult`; closing the box itself
    // (its close box, Alt+F4, its system menu) gives `closeResult`.
    ModalBox(Icon icon, String caption, String text, std::vector<Button> buttons, int defaultResult, int escapeResult,
             int closeResult);
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;

    // Shows the box centred over `owner` (by default the
    // active window of ours or the box on top), and runs a modal loop in
    // which timers keep ticking, until a button is pressed or the box is
    // closed. While it is open the owner is disabled, the focused-window
    // record names the box, and afterwards the focus goes back to the control
    // that had it. Without an owner it is centred on the screen. A box that
    // cannot be made raises EOutOfResources, and nothing is disabled.
    int Run();
    int Run(HWND owner);

    // The window a new box belongs to.
    static HWND DefaultOwner();
    // The open question on top (a box with the question mark), or nullptr.
    static ModalBox* OpenQuestion();
    // Runs the messages until the open box is answered; its result.
    int Wait();
    // While Windows asks whether the session may end: the window that tells
    // Windows why it must wait while a box is open; nullptr otherwise.
    static HWND& SessionQueryWindow();
    // The box whose window `window` is or lies in, or nullptr.
    static ModalBox* Of(HWND window);

    // Keys of an open box, before they are dispatched: Enter, Escape, the
    // access letters, and Tab, Shift+Tab and the arrows between the buttons.
    bool PreTranslateKey(const MSG& msg);

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Create(HWND owner);
    // Places the box's contents for `dpi`; the box's size in `frame`.
    void Arrange(int dpi, SIZE& frame);
    void Finish(int result);
    void MoveFocus(int step);
    int FocusedButton() const;

    Icon icon_;
    String caption_;
    String text_;
    std::vector<Button> buttons_;
    int escapeResult_;
    int closeResult_;
    std::size_t default_ = 0;

    HWND window_ = nullptr;
    HWND picture_ = nullptr;
    HWND label_ = nullptr;
    std::vector<HWND> buttonWindows_;
    HFONT font_ = nullptr;
    bool done_ = false;
    bool quit_ = false;
    int result_ = 0;
};
