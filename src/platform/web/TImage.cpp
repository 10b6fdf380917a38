#include "platform/TImage.h"

#include <algorithm>

#include "common/Toolkit.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

// A canvas that shows the bitmap's pixels as they are, through
// putImageData: no scaling, no smoothing. When is the layer's rule
// (RepaintPacer); the page's display frame ends where the program lets the
// browser run.
TImage::TImage(TComponent* owner) : TControl(owner, new NativeControl(page::Image, false)) {}

TImage::~TImage() = default;

void Toolkit::ShowBitmap(TImage& image)
{
    const TBitmap& bitmap = *image.Bitmap();
    lk_show_bitmap(image.native_->id, bitmap.Data(), bitmap.Width(), bitmap.Height());
}

// One putImageData for all of them, of the rectangle that holds them: a call
// costs more than the pixels between them, which are on the canvas as they
// are in the bitmap already.
void Toolkit::PaintNow(TImage& image, const std::vector<TRect>& rects)
{
    TRect all = rects.front();
    for (const TRect& r : rects)
        all = {std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
               std::max(all.Bottom, r.Bottom)};
    lk_paint(image.native_->id, all.Left, all.Top, all.Right, all.Bottom);
}

bool Toolkit::StartFrame(TImage& image)
{
    EventLoop::AtFrameEnd(&image, [&image] { Toolkit::FrameEnded(image); });
    return true;
}

void Toolkit::CancelFrame(TImage& image) { EventLoop::CancelFrameEnd(&image); }

void TImage::SetAccessibleText(std::u16string_view name, std::u16string_view description)
{
    lk_set_accessible(native_->id, name.data(), int(name.size()), description.data(), int(description.size()));
}
