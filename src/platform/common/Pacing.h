#pragma once
// Layer-internal: who draws, and who waits for that. Timers use it to tell
// ticks that draw from ticks that do nothing (see TTimer.h). The application
// object holds the program's one pacing: images tell it of drawing, and
// timers are opened with it.

#include <vector>

// Told once, at the next drawing operation.
class Sleeper {
public:
    virtual void DrawingResumed() = 0;

protected:
    ~Sleeper() = default;
};

class Pacing {
public:
    void NoteDrawing();  // a drawing operation on some canvas
    unsigned long DrawingCount() const { return drawings_; }
    void WakeOnDrawing(Sleeper& sleeper);
    void ForgetSleeper(Sleeper& sleeper);

private:
    unsigned long drawings_ = 0;
    std::vector<Sleeper*> sleepers_;
};
