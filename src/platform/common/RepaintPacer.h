#pragma once
// Layer-internal: the rule by which an image's changes reach the screen.
#include <functional>
#include <vector>

#include "platform/TCanvas.h"

// At a thousand segments a second, a repaint per segment would cost far more
// than the drawing, so repaints are paced to one a display frame: a change
// after a quiet frame goes to the screen at once, and the changes that follow
// it within the frame are gathered and go together at the frame's end. The
// user sees the first segment of the curve, or the axes of "OK", without
// waiting for a frame. A frame that gathered nothing ends the pacing: the
// next change is again the first after a quiet frame.
class RepaintPacer final {
public:
    // `paintNow` puts those rectangles of the bitmap on the screen before it
    // returns. `startFrame` arranges one call of FrameEnded when the display
    // frame that starts now ends, and says whether it could; where it cannot,
    // every change is painted at once. `cancelFrame` takes that call back.
    RepaintPacer(std::function<void(const std::vector<TRect>&)> paintNow, std::function<bool()> startFrame,
                 std::function<void()> cancelFrame);
    ~RepaintPacer();
    RepaintPacer(const RepaintPacer&) = delete;
    RepaintPacer& operator=(const RepaintPacer&) = delete;

    // The pixels of `rect` changed.
    void Changed(const TRect& rect);
    // Hands what was gathered on now (Refresh); the frame itself goes on.
    void Flush();
    // The display frame started by `startFrame` is over.
    void FrameEnded();

private:
    void Gather(const TRect& rect);

    // Past this many rectangles a frame's changes are gathered into the one
    // that holds them all: a region of thousands costs more to paint than
    // the pixels it spares.
    static constexpr std::size_t MaxGathered = 64;

    std::function<void(const std::vector<TRect>&)> paintNow_;
    std::function<bool()> startFrame_;
    std::function<void()> cancelFrame_;
    bool inFrame_ = false;
    std::vector<TRect> gathered_;
};
