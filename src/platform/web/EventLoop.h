#pragma once
// Layer-internal: the program's one event loop on the page. It waits for
// what the user did and for the timers, and hands each on, one at a time;
// the loop of a box is the same loop, run until the box is answered.
#include <functional>

namespace EventLoop {

// A timer of the loop: the loop calls Due once the time `due` has come.
class Timer {
public:
    double due = 0;  // milliseconds on the page's clock
    virtual void Due(double now) = 0;

protected:
    ~Timer() = default;
};

void AddTimer(Timer& timer);
void RemoveTimer(Timer& timer);
double Now();

// What the user does to the element `id` (a click on a button, the focus
// arriving in a form) goes to `handler`.
void Listen(int id, std::function<void()> handler);
void Forget(int id);

// Runs `task` from the loop, once, before what the user did.
void Post(std::function<void()> task);

// Called by the loop each time it lets the page run, just before: the page
// shows a frame only then, so that is where the images' display frames end
// (web/TImage.cpp).
void EndImageFrames() noexcept;

// Waits until something is to be done, or until the page's clock reads
// `notAfter`, and does it: the posted tasks, what the user did, then the
// timers that are due.
void RunOnce(double notAfter = 1.0 / 0.0);

// Runs the loop until Quit; the exit code Quit gave.
int Run();
// Ends the loop, and every box's loop inside it, once control returns to
// them.
void Quit(int exitCode);
bool Quitting();

}  // namespace EventLoop
