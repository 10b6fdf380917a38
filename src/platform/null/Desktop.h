#pragma once
// The null toolkit's desktop: no screen, no input and no clock of its own.
// The layer runs on it exactly as on a real one, and a test plays the window
// system: it moves the focus, asks a window to close, clicks, answers the
// boxes, and moves the clock on, which delivers the timers' ticks.
#include <functional>
#include <string>
#include <vector>

#include "platform/TComponent.h"

class TButton;
class TForm;

namespace NullDesktop {

// A box as the user would see it.
struct Box {
    enum class Icon { None, Question, Stop };
    String caption;
    String text;
    Icon icon = Icon::None;
    std::vector<String> buttons;  // "OK"; "&Yes", "&No"
    int defaultResult = 0;  // what Enter gives
    int escapeResult = 0;  // what Escape gives
    int closeResult = 0;  // what closing the box itself gives
};

// Answers every box while it is open: returns what the user chose (one of
// the box's results, or its closeResult for closing the box itself).
// Ticks may be delivered meanwhile (AdvanceClock), as inside a modal loop.
// Without an answerer a box says its caption and text on stderr and is
// answered with Escape. Returns the one before.
using Answerer = std::function<int(const Box& box)>;
Answerer SetAnswerer(Answerer answerer);
// How many boxes are open now (nested ones too).
int OpenBoxes();

// The event queue: what the toolkit and the tests post, run in order by the
// event loop, or by ProcessEvents outside it.
void Post(std::function<void()> task);
// Runs what is posted, and what that posts, until the queue is empty or a
// loop is asked to end. Whether anything ran.
bool ProcessEvents();

// The clock, in whole milliseconds from the start. Moving it on delivers
// each tick that falls due, one per source however many of its intervals
// passed, in the order the sources were opened.
unsigned long Now();
void AdvanceClock(unsigned ms);
// How many timer sources are open; the interval each is paced at now.
std::vector<unsigned> TimerPaces();

// The window system gives the form's window the keyboard focus. While a box
// is open the box keeps it, and nothing happens.
void GiveFocus(TForm& form);
// The window system asks the form to close (its close box, Alt+F4).
void RequestClose(TForm& form);
// The user clicks the button.
void Click(TButton& button);

// For the toolkit itself: shows `box` until it is answered; the answer.
int Show(const Box& box);
// For the toolkit itself: a display frame of FrameMs on the clock; `ended`
// is called once when it is over, unless the frame of `key` is cancelled
// first or started again.
constexpr unsigned FrameMs = 16;
void StartFrame(const void* key, std::function<void()> ended);
void CancelFrame(const void* key);

}  // namespace NullDesktop
