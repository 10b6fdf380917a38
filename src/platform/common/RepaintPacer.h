#pragma once
// Layer-internal: the rule by which an image's changes reach the screen.
#include <array>
#include <cstddef>

#include "platform/TCanvas.h"

class TImage;

// At a thousand segments a second, a repaint per segment would cost far more
// than the drawing, so repaints are paced to one a display frame: a change
// after a quiet frame goes to the screen at once, and the changes that follow
// it within the frame are gathered and go together at the frame's end. The
// user sees the first segment of the curve, or the axes of "OK", without
// waiting for a frame. A frame that gathered nothing ends the pacing: the
// next change is again the first after a quiet frame.
class RepaintPacer final {
public:
    // Paints through the image's toolkit (Toolkit::PaintNow), which keeps the
    // frame's time (StartFrame, CancelFrame); where it cannot, every change
    // is painted at once.
    explicit RepaintPacer(TImage& image) : image_(image) {}
    ~RepaintPacer();
    RepaintPacer(const RepaintPacer&) = delete;
    RepaintPacer& operator=(const RepaintPacer&) = delete;

    // The pixels of `rect` changed.
    void Changed(const TRect& rect) noexcept;
    // Hands what was gathered on now (Refresh); the frame itself goes on.
    void Flush() noexcept;
    // The display frame started by StartFrame is over.
    void FrameEnded() noexcept;

private:
    void Gather(const TRect& rect) noexcept;

    // Past this many rectangles a frame's changes are gathered into the one
    // that holds them all: a region of many costs more to paint than the
    // pixels it spares. (A fixed array, and calls that throw nothing: on the
    // page every call that may throw or allocate on the way to painting
    // costs code for suspending the program there.)
    static constexpr std::size_t MaxGathered = 64;

    TImage& image_;
    bool inFrame_ = false;
    std::size_t count_ = 0;
    std::array<TRect, MaxGathered> gathered_;
};
