#pragma once
// Layer-internal: who changes pixels, and who waits for that. Timers use it
// to tell ticks that change the picture from ticks that do not (see
// TTimer.h). The application object holds the program's one pacing: images
// tell it of every change, and timers are opened with it.

#include <vector>

// Told once, at the next change.
class Sleeper {
public:
    virtual void DrawingResumed() = 0;

protected:
    ~Sleeper() = default;
};

class Pacing {
public:
    void NoteDrawing();  // some pixels of some canvas changed
    unsigned long DrawingCount() const { return drawings_; }
    void WakeOnDrawing(Sleeper& sleeper);
    void ForgetSleeper(Sleeper& sleeper);

private:
    unsigned long drawings_ = 0;
    std::vector<Sleeper*> sleepers_;
};
