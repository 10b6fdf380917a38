#include "platform/TImage.h"

#include "common/Toolkit.h"
#include "null/Native.h"

// Nothing is gathered: every change is on the screen as it is reported.
void Toolkit::FlushChanges(TImage& /*image*/) {}

void Toolkit::ShowBitmap(TImage& image) { image.native_->bitmapShown = true; }

void Toolkit::ShowChange(TImage& image, const TRect& rect) { image.native_->changes.push_back(rect); }

void Toolkit::SetAccessibleText(TImage& image, std::u16string_view name, std::u16string_view description)
{
    image.native_->accessibleName = String(name);
    image.native_->accessibleDescription = String(description);
}
