#include "common/RepaintPacer.h"

#include <algorithm>
#include <utility>

RepaintPacer::RepaintPacer(std::function<void(const std::vector<TRect>&)> paintNow, std::function<bool()> startFrame,
                           std::function<void()> cancelFrame)
    : paintNow_(std::move(paintNow)), startFrame_(std::move(startFrame)), cancelFrame_(std::move(cancelFrame))
{
}

RepaintPacer::~RepaintPacer()
{
    if (inFrame_)
        cancelFrame_();
}

void RepaintPacer::Changed(const TRect& rect)
{
    if (inFrame_) {
        Gather(rect);
        return;
    }
    paintNow_({rect});
    inFrame_ = startFrame_();
}

void RepaintPacer::Flush()
{
    if (gathered_.empty())
        return;
    // Taken first: painting may run the window system's events, and with
    // them a change or the frame's end.
    const std::vector<TRect> rects = std::exchange(gathered_, {});
    paintNow_(rects);
}

void RepaintPacer::FrameEnded()
{
    if (gathered_.empty()) {
        inFrame_ = false;
        return;
    }
    Flush();
    inFrame_ = startFrame_();
}

void RepaintPacer::Gather(const TRect& rect)
{
    for (const TRect& r : gathered_)
        if (r.Left <= rect.Left && r.Top <= rect.Top && r.Right >= rect.Right && r.Bottom >= rect.Bottom)
            return;
    if (gathered_.size() < MaxGathered) {
        gathered_.push_back(rect);
        return;
    }
    TRect all = rect;
    for (const TRect& r : gathered_)
        all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
               std::max(all.Bottom, r.Bottom)};
    gathered_.assign(1, all);
}
