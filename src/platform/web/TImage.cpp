#include "platform/TImage.h"

#include "common/Toolkit.h"
#include "web/Native.h"
#include "web/Page.h"

// A canvas that shows the bitmap's pixels as they are, through
// putImageData: no scaling, no smoothing. The page puts the changed part on
// the canvas at most once a display frame, the first change after a quiet
// frame at once.
void Toolkit::FlushChanges(TImage& image) { lk_image_refresh(image.native_->id); }

void Toolkit::ShowBitmap(TImage& image)
{
    const TBitmap& bitmap = *image.Bitmap();
    lk_show_bitmap(image.native_->id, bitmap.Data(), bitmap.Width(), bitmap.Height());
}

void Toolkit::ShowChange(TImage& image, const TRect& r)
{
    lk_image_changed(image.native_->id, r.Left, r.Top, r.Right, r.Bottom);
}

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    lk_set_accessible(image.native_->id, name.data(), int(name.size()), description.data(), int(description.size()));
}
