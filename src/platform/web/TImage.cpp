#include "platform/TImage.h"

#include <algorithm>
#include <vector>

#include "common/Toolkit.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

// A canvas that shows the bitmap's pixels as they are, through
// putImageData: no scaling, no smoothing. When a change is painted is the
// layer's rule (RepaintPacer); the page's display frame ends where the
// program lets the browser run, since the browser shows a frame only then.

void Toolkit::ShowBitmap(TImage& image)
{
    const TBitmap& bitmap = *image.Bitmap();
    lk_show_bitmap(image.native_->id, bitmap.Data(), bitmap.Width(), bitmap.Height());
}

// One putImageData for all of them, of the rectangle that holds them: a call
// costs more than the pixels between them, which are on the canvas as they
// are in the bitmap already.
void Toolkit::PaintNow(TImage& image, std::span<const TRect> rects) noexcept
{
    TRect all = rects.front();
    for (const TRect& r : rects)
        all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
               std::max(all.Bottom, r.Bottom)};
    lk_paint(image.native_->id, all.Left, all.Top, all.Right, all.Bottom);
}

namespace {

// The images in a display frame, and the wait at which it ends: frames
// started while the loop ends frames end at the wait after.
struct InFrame {
    TImage* image;
    unsigned wait;
};
std::vector<InFrame> inFrame;
unsigned waits = 0;

}  // namespace

bool Toolkit::StartFrame(TImage& image) noexcept
{
    CancelFrame(image);
    inFrame.push_back({&image, waits});
    return true;
}

void Toolkit::CancelFrame(TImage& image) noexcept
{
    std::erase_if(inFrame, [&image](const InFrame& f) { return f.image == &image; });
}

void EventLoop::EndImageFrames() noexcept
{
    const unsigned wait = waits++;
    for (std::size_t i = 0; i < inFrame.size();) {
        if (inFrame[i].wait != wait) {
            ++i;
            continue;
        }
        TImage& image = *inFrame[i].image;
        inFrame.erase(inFrame.begin() + std::ptrdiff_t(i));
        Toolkit::FrameEnded(image);
    }
}

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    lk_set_accessible(image.native_->id, name.data(), int(name.size()), description.data(), int(description.size()));
}
