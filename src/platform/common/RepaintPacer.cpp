/*
 * Paints a first change at once, gathers those that follow while a frame runs, and paints them
 * together when it ends, which starts another frame.
 */
#include "common/RepaintPacer.h"

#include <algorithm>
#include <utility>

#include "common/Toolkit.h"

RepaintPacer::~RepaintPacer()
{
    if (inFrame_)
        Toolkit::CancelFrame(image_);
}

void RepaintPacer::Changed(const TRect& rect) noexcept
{
    if (inFrame_) {
        Gather(rect);
        return;
    }
    Toolkit::PaintNow(image_, {&rect, 1});
    inFrame_ = Toolkit::StartFrame(image_);
}

void RepaintPacer::Flush() noexcept
{
    if (count_ == 0)
        return;
    // Taken first: painting may run the window system's events, and with
    // them a change or the frame's end.
    const std::array<TRect, MaxGathered> rects = gathered_;
    const std::size_t count = std::exchange(count_, 0);
    Toolkit::PaintNow(image_, {rects.data(), count});
}

void RepaintPacer::FrameEnded() noexcept
{
    if (count_ == 0) {
        inFrame_ = false;
        return;
    }
    // inFrame_ is still true here, so a change arriving during this painting is gathered for the
    // next frame instead of being painted inside it.
    Flush();
    inFrame_ = Toolkit::StartFrame(image_);
}

void RepaintPacer::Gather(const TRect& rect) noexcept
{
    for (std::size_t i = 0; i < count_; ++i) {
        const TRect& r = gathered_[i];
        if (r.Left <= rect.Left && r.Top <= rect.Top && r.Right >= rect.Right && r.Bottom >= rect.Bottom)
            return;
    }
    if (count_ < MaxGathered) {
        gathered_[count_++] = rect;
        return;
    }
    // The array is full: a 65th rectangle that no gathered one contains joins all 64 into their
    // bounding box, leaving 63 places free.
    TRect all = rect;
    for (const TRect& r : gathered_)
        all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
               std::max(all.Bottom, r.Bottom)};
    gathered_[0] = all;
    count_ = 1;
}
