#pragma once
// Layer-internal: who draws, and who waits for that. Timers use it to tell
// ticks that draw from ticks that do nothing (see TTimer.h). The state
// belongs to the application object; without one nothing is paced.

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

// The application's pacing, or nullptr while there is no application object.
Pacing* ApplicationPacing();
