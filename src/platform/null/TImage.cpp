/*
 * Plays the screen for an image: a copy of its bitmap stands for the visible pixels, and painting
 * brings chosen rectangles of it up to date.
 */
#include "platform/TImage.h"

#include <algorithm>
#include <memory>

#include "common/Toolkit.h"
#include "null/Desktop.h"
#include "null/Native.h"

void Toolkit::ShowBitmap(TImage& image)
{
    image.native_->bitmapShown = true;
    // A copy, so later changes to the bitmap stay unseen until PaintNow copies them over.
    image.native_->screen = std::make_unique<TBitmap>(*image.Bitmap());
}

void Toolkit::PaintNow(TImage& image, std::span<const TRect> rects) noexcept
{
    // ShowBitmap must have run before, as it makes the screen written to here. Right and Bottom
    // are exclusive.
    NativeControl& native = *image.native_;
    for (const TRect& r : rects) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy(image.Bitmap()->Row(y) + r.Left, image.Bitmap()->Row(y) + r.Right,
                      native.screen->Row(y) + r.Left);
        native.paints.push_back(r);
    }
}

bool Toolkit::StartFrame(TImage& image) noexcept
{
    // The image's address is the key, so a new frame replaces the one still running.
    NullDesktop::StartFrame(&image, [&image] { Toolkit::FrameEnded(image); });
    return true;
}

void Toolkit::CancelFrame(TImage& image) noexcept { NullDesktop::CancelFrame(&image); }

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    image.native_->accessibleName = String(name);
    image.native_->accessibleDescription = String(description);
}
