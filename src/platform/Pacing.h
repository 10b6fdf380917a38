#pragma once

// Who asks for a drawing surface, and who waits for that. Timers use it to
// tell ticks that draw from ticks that do nothing (see TimerSource.h).

// Told once, at the next request for a drawing surface.
class Sleeper {
public:
    virtual void DrawingResumed() = 0;

protected:
    ~Sleeper() = default;
};

void NoteDrawing();             // a drawing surface has been asked for
unsigned long DrawingCount();   // how many times, so far
void WakeOnDrawing(Sleeper& sleeper);
void ForgetSleeper(Sleeper& sleeper);
