#pragma once
// Layer-internal: what a toolkit owes the layer, and what it must tell it.
//
// The layer is written once (common/) over one toolkit at a time: Qt 6 in
// qt/, the Win32 API in win32/, and no screen at all in null/. Each toolkit
// folder defines every `Toolkit::` function declared without a body below,
// and the public headers' members and functions that common/ does not
// define (the controls' constructors, captions and texts, Left/Top/Width/
// Height, TControl::Refresh, SetFocus, TabStop, SetFontColor and
// KeepFontColor, the form's window, QueryEndSession, MessageDlg's box,
// RunApplication, ColorToArgb, OpenSystemTimerSource). The linker joins them: one toolkit
// per program, no virtual calls.
//
// The inline functions at the end are the other direction: the events a
// toolkit must pass on, and where they go.
#include <exception>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TComponent.h"
#include "platform/TControl.h"
#include "platform/TForm.h"
#include "platform/TImage.h"
#include "platform/TStdCtrls.h"

struct Toolkit {
    // ---- The application -------------------------------------------------

    // Called at the end of TApplication's constructor, with `Application`
    // already naming `app` and its title known: sets `app.native_` to the
    // toolkit's side of the application, deleted again by EndApplication.
    static void StartApplication(TApplication& app);
    // Called from TApplication's destructor once its forms are destroyed.
    static void EndApplication(TApplication& app);

    // Runs the event loop until PostQuit or QuitNow ends it, and returns the
    // exit code they gave. The main form has been shown. Every event the
    // loop hands on reaches the layer through the call-backs below.
    static int RunLoop(TApplication& app);
    // Ends the event loop with exit code 0, once the handler running now has
    // returned (Terminate).
    static void PostQuit();
    // Ends the event loop and every nested one (a box's) with `exitCode` as
    // soon as control returns to them (MainWindowLost).
    static void QuitNow(int exitCode);

    // One line on stderr, in the system's encoding, flushed.
    static void WriteErrorLine(std::u16string_view line);

    // The box of an error that escaped a handler: modal, captioned `title`,
    // the stop icon, `text`, one "OK" button that Enter and Escape press.
    // Ticks go on while it is open. Where no box can be made, the text goes
    // to stderr (WriteErrorLine) instead. Returns when the box is closed.
    static void ShowErrorBox(const String& title, const String& text);

    // ShowMessage's box: modal, captioned `title`, no icon, one "OK" button
    // that Enter and Escape press; ticks go on while it is open.
    static void ShowMessageBox(const String& title, std::u16string_view text);

    // The "Application Error" box, for an error that escaped the entry
    // routine: modal to every window of the program, the stop icon, `text`
    // (ApplicationErrorText), one "OK" button. Where no box can be made,
    // the text goes to stderr.
    static void ShowApplicationErrorBox(const String& text);

    // The platform's line break inside a box's text: "\n" or "\r\n".
    static std::u16string_view LineBreak();

    // ---- Controls ---------------------------------------------------------

    // `control.Parent()` has changed (it may be none). The control's window
    // goes into the parent's client, shown when the control is visible and
    // has a parent; without a parent it is kept hidden somewhere of the
    // toolkit's own. A control without a font height of its own now draws
    // with the new parent's font, and a label hears of that as ApplyFont
    // says.
    static void SetParent(TControl& control);
    // Places the control's window, in pixels of its window, relative to the
    // parent's client. Left/Top/Width/Height answer these figures afterwards.
    static void SetBounds(TControl& control, int left, int top, int width, int height);
    // Shows or hides the control's window after `control.Visible()` changed;
    // only called while it has a parent.
    static void SetVisible(TControl& control);
    // Letters the control anew from its font height (0: the parent's; -n:
    // n pixels at 96 dpi, scaled by Scaled), its stretch (0: none) and, for
    // a window, its own face. Call-back: every label whose drawing font this
    // changes, the control itself or a child that takes its font from it,
    // must hear of it through LabelFontChanged, before ApplyFont returns or
    // from the event loop.
    static void ApplyFont(TControl& control);
    // For a toolkit whose windows hand no font down to their children: the
    // font height the control draws with, its own or the nearest one above
    // it (0 where none sets one); and, once the control is lettered anew,
    // every child that takes its font from it is too (ApplyFont), and a label
    // among them hears of it.
    static int InheritedFontHeight(const TControl& control);
    static void HandFontDown(TControl& control);

    // The control is going (TControl's destructor, after it has left its
    // parent): its window goes, and its native side is deleted. `native_`
    // may be null where the control's constructor failed.
    static void DestroyNative(TControl& control);

    // ---- Forms ------------------------------------------------------------

    // The visible controls now reach `extent` (right and bottom edge): the
    // scrolled client takes that size, and the scroll bars follow.
    static void FitClient(TForm& form, const TPoint& extent);
    // The controls that take the focus, in the order Tab and Shift+Tab walk
    // them; Tab from the last goes to the first.
    static void SetTabChain(TForm& form, const std::vector<TWinControl*>& chain);

    // Hides a form that is not the main form (Close with consent).
    static void HideForm(TForm& form);
    // First thing in TForm's destructor: the window stops telling the form
    // anything (no close, activation or destruction from here on). The
    // controls are destroyed after it, the window with the form's native
    // side.
    static void ReleaseForm(TForm& form);

    // ---- Images -----------------------------------------------------------
    //
    // When a change reaches the screen is common/'s rule (RepaintPacer): the
    // toolkit paints what it is told, when it is told, and keeps the time of
    // a display frame.

    // The image's bitmap has just been made (image.Bitmap()): it is shown,
    // unscaled and opaque, from now on, and repainted from the bitmap itself
    // whenever the window system asks.
    static void ShowBitmap(TImage& image);
    // The bitmap's pixels in `rects` (within the bitmap, none empty, at least
    // one) go to the screen now: they are there, as the window system shows
    // them, when PaintNow returns. Painting more of the bitmap shows nothing
    // new: outside what is painted or gathered, the screen holds the bitmap.
    static void PaintNow(TImage& image, std::span<const TRect> rects) noexcept;
    // A display frame starts for the image: FrameEnded(image) is to be called
    // once, from the event loop, when it ends: about 16 ms on, or on the
    // page when the program next lets the browser run, which is when the
    // browser shows a frame. Returns false where no frame can be kept (no
    // timer left); then every change is painted at once.
    static bool StartFrame(TImage& image) noexcept;
    // The frame StartFrame started will not be waited for: FrameEnded is not
    // called for it. Called while the image is still whole.
    static void CancelFrame(TImage& image) noexcept;
    // Call-back: the display frame of StartFrame is over.
    static void FrameEnded(TImage& image) noexcept { image.FrameEnded(); }

    // ---- Labels -----------------------------------------------------------

    // The size of the label's text on one line, in the font it draws with
    // now (stretch included).
    static TPoint TextExtent(const TLabel& label);
    // Makes the label that size, its top-left corner where it is.
    static void ResizeLabel(TLabel& label, const TPoint& size);

    // ---- Call-backs: what the toolkit tells the layer ---------------------

    // The keyboard focus arrived in the form's window (the window system
    // activated it, or the focus came back to it), and no box of ours is
    // open. Decides by the focus record whether this is an activation, and
    // runs OnActivate if so.
    static void FocusArrived(TForm& form) { form.Activated(); }
    // The window system asks the form to close: its close box, Alt+F4, a
    // taskbar's or window menu's Close. The form asks OnCloseQuery, and on
    // consent a main form ends the program.
    static void CloseRequested(TForm& form) { form.Close(); }
    // Another program destroyed the form's window.
    static void WindowDestroyed(TForm& form) { form.DestroyedFromOutside(); }
    // The button was pressed: a click, or Enter or Space while it had the
    // focus. The handler runs through Application->Call.
    static void Clicked(TButton& button) { button.Click(); }
    // The font the label draws with changed (see ApplyFont).
    static void LabelFontChanged(TLabel& label) { label.FontChanged(); }
};

// The "Application Error" box's text for an error that escaped the entry
// routine: "Exception EReadError in module lemniskata at 00000000004012AB.",
// a line break, the message with a full stop, and a line break, the breaks
// being the platform's.
String ApplicationErrorText(const std::exception& error, std::u16string_view module, const void* address);

// What RunApplication does once the toolkit is up: makes the application
// object for the executable at `exePath`, runs `body`, and shows an error
// escaping it in the "Application Error" box, naming `module`, the
// executable's file name. The exit code: the application's, or 1 after such
// an error.
int RunEntryRoutine(std::u16string_view exePath, std::u16string_view module, const std::function<void()>& body);
