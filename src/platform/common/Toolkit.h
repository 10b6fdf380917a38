#pragma once
// Layer-internal: everything a toolkit owes the layer, and what it must tell
// it.
//
// The layer is written once (common/), every public member included, over
// one toolkit at a time: Qt 6 in qt/, the Win32 API in win32/, the browser
// in web/, and no screen at all in null/. A toolkit folder defines exactly
// the functions this header declares without a body: the `Toolkit::`
// functions below and the two free functions at the end. Nothing else is
// left to it; the linker joins them, one toolkit per program, no virtual
// calls. docs/PORTING.md says how to write a new one, starting from null/.
//
// The functions with a body are the other direction: the events a toolkit
// must pass on and where they go, and two helpers for toolkits whose windows
// hand no font down.
#include <exception>
#include <functional>
#include <memory>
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
#include "platform/TimerSource.h"

class Pacing;

// A box of ours, as data: common/ decides what every box says, which
// buttons it has and what each key answers; the toolkit only shows it.
struct BoxSpec {
    enum class Icon { None, Question, Stop };
    // The platform's English texts: "OK", "&Yes" and "&No" (ButtonText).
    enum class Button { Ok, Yes, No };
    struct Choice {
        Button button;
        int result;
    };

    std::u16string_view caption;
    std::u16string_view text;
    Icon icon = Icon::None;
    std::span<const Choice> choices;  // left to right
    int defaultResult = 0;  // Enter, and the focus when the box opens: one of the choices'
    int escapeResult = 0;  // Escape: one of the choices', or closeResult
    int closeResult = 0;  // the box's own close button, Alt+F4, its window menu
    // Owned by no window of ours: modal to all of them and centred on the
    // screen (the "Application Error" box). Otherwise the box belongs to the
    // active window of ours, or the box on top, or else the main form.
    bool ownerless = false;
};

// "OK", "&Yes", "&No": the letter after "&" presses the button.
std::u16string_view ButtonText(BoxSpec::Button button);

struct Toolkit {
    // ---- The application -------------------------------------------------

    // Called at the end of TApplication's constructor, with `Application`
    // already naming `app` and its title known. The toolkit may set
    // `app.native_` to a side of its own, deleted again by EndApplication.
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
    // The platform's line break inside a box's text: "\n" or "\r\n".
    static std::u16string_view LineBreak();

    // The ARGB of a system colour (clWindowText, clBtnFace) in the
    // desktop's palette; ColorToArgb resolves every other colour itself.
    static std::uint32_t SystemColor(TColor color);

    // ---- Boxes -------------------------------------------------------------

    // Shows `box` modally and returns the result the user chose: a choice's
    // result, escapeResult for Escape, closeResult where the box was closed
    // itself, or by another program. The program's loop runs inside: ticks
    // go on, and the loop's end (QuitNow) ends the box too, with its close
    // result. While it is open the focused-window record names the box, and
    // afterwards the focus goes back to the control that had it, so that
    // closing a box is never an activation. Where no box can be made, throws
    // EOutOfResources (the error boxes then go to stderr).
    static int RunBox(const BoxSpec& box);

    // ---- Controls ---------------------------------------------------------

    enum class ControlKind { Label, GroupBox, Edit, Button, Image };
    // Called from the control's constructor, once TControl is built: makes
    // the control's window, without a parent and hidden, and returns its
    // native side. A button's window tells Clicked. A label's tells
    // LabelFontChanged, and asks KeepFontColor where a theme changed its
    // colours. An edit has no length limit.
    static NativeControl* CreateControl(TControl& control, ControlKind kind);
    // The control is going (TControl's destructor, after it has left its
    // parent): its window goes, and its native side is deleted. `native` is
    // null where the control's constructor failed.
    static void DestroyNative(NativeControl* native);

    // `control.Parent()` has changed (it may be none). The control's window
    // goes into the parent's client, or without a parent somewhere of the
    // toolkit's own, hidden (SetShown follows). A control without a font
    // height of its own now draws with the new parent's font, and a label
    // hears of that as ApplyFont says.
    static void SetParent(TControl& control);
    // Shows or hides the control's window: `shown` is "visible, and with a
    // parent".
    static void SetShown(TControl& control, bool shown);
    // Places the control's window, in pixels of its window, relative to the
    // parent's client; Bounds answers these figures afterwards.
    static void SetBounds(TControl& control, int left, int top, int width, int height);
    // Where the control's window is now, in its parent's client (a form's:
    // its size; the window system may change it).
    static TRect Bounds(const TControl& control);
    // Repaints the control's window now (Refresh).
    static void Repaint(TControl& control);

    // Letters the control anew from its font height (0: the parent's; -n:
    // n pixels at 96 dpi, scaled by Scaled), its stretch (0: none) and, for
    // a window, its own face. Call-back: every label whose drawing font this
    // changes, the control itself or a child that takes its font from it,
    // must hear of it through LabelFontChanged, before ApplyFont returns or
    // from the event loop.
    static void ApplyFont(TControl& control);
    // The text colour is `control.fontColor_` now. Does nothing where the
    // window already shows it.
    static void SetTextColor(TControl& control);

    // A caption (label, group box, button, form) or an edit's contents.
    static void SetText(TControl& control, std::u16string_view text);
    static String Text(const TControl& control);
    // Gives the control's window the keyboard focus.
    static void SetFocus(TWinControl& control);
    // A screen reader names `control` by the label's text from now on.
    static void SetPrompt(TLabel& label, TWinControl* control);

    // ---- Forms ------------------------------------------------------------

    // Called from TForm's constructor: sets `form.native_` and `form.window_`
    // to the form's new native side (its window, hidden, and the scrolled
    // client its controls go into), and `form.pixelsPerInch_` where the
    // toolkit lays the window out for a desktop of another DPI. The window
    // tells FocusArrived, CloseRequested and WindowDestroyed.
    static void CreateForm(TForm& form);
    // TForm's SetClientSize, CenterOnDesktop and SetIcon (an XPM image; a
    // toolkit may take the program's own icon instead). Show shows and
    // activates the window.
    static void SetClientSize(TForm& form, int width, int height);
    static void CenterOnDesktop(TForm& form, int outerWidth, int outerHeight);
    static void SetIcon(TForm& form, const char* const* xpm);
    static void ShowForm(TForm& form);
    // Hides a form that is not the main form (Close with consent).
    static void HideForm(TForm& form);
    // First thing in TForm's destructor: the window stops telling the form
    // anything (no close, activation or destruction from here on). The
    // controls are destroyed after it, the window with the form's native
    // side.
    static void ReleaseForm(TForm& form);

    // The visible controls now reach `extent` (right and bottom edge): the
    // scrolled client takes that size, and the scroll bars follow.
    static void FitClient(TForm& form, const TPoint& extent);
    // The controls that take the focus, in the order Tab and Shift+Tab walk
    // them; Tab from the last goes to the first.
    static void SetTabChain(TForm& form, const std::vector<TWinControl*>& chain);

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
    // What a screen reader says of the picture.
    static void SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description);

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

    // ---- Helpers for toolkits whose windows hand no font down -------------

    // The font height the control draws with: its own, or the nearest one
    // above it (0 where none sets one).
    static int InheritedFontHeight(const TControl& control)
    {
        int height = control.fontHeight_;
        for (const TControl* c = control.parent_; height == 0 && c; c = c->parent_)
            height = c->fontHeight_;
        return height;
    }
    // Once the control is lettered anew, so is every child that takes its
    // font from it, and a label among them hears of it.
    static void HandFontDown(TControl& control)
    {
        if (auto* container = dynamic_cast<TWinControl*>(&control))
            for (TControl* child : container->Controls())
                if (child->fontHeight_ == 0)
                    ApplyFont(*child);
        if (auto* label = dynamic_cast<TLabel*>(&control))
            LabelFontChanged(*label);
    }
};

// ---- The toolkit's two free functions -------------------------------------
// Declared in the public headers too; repeated here to make the list whole.

// RunApplication (TApplication.h): brings the toolkit up, or says on stderr
// what stands in the way and ends the process with exit code 1, then hands
// on to RunEntryRoutine with the executable's path and file name.
int RunApplication(int argc, char* argv[], const std::function<void()>& body);
// OpenSystemTimerSource (TimerSource.h): the toolkit's periodic source on
// the GUI thread, its ticks paced by a Pacer over `pacing`.
std::unique_ptr<TimerSource> OpenSystemTimerSource(unsigned intervalMs, std::function<void()> tick, Pacing* pacing);

// ---- Given by common/ ------------------------------------------------------

// An error box: the stop icon, `text`, one "OK" button that Enter and Escape
// press. Where no box can be made, "caption: text" goes to stderr instead.
void ShowErrorBox(const String& caption, const String& text, bool ownerless);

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
