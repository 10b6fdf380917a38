#include "platform/TImage.h"

#include "common/Toolkit.h"
#include "null/Native.h"

TImage::TImage(TComponent* owner) : TControl(owner, new NativeControl) {}

TImage::~TImage() = default;

// Nothing is gathered: every change is on the screen as it is reported.
void TImage::Refresh() { TControl::Refresh(); }

void Toolkit::ShowBitmap(TImage& image) { image.native_->bitmapShown = true; }

void Toolkit::ShowChange(TImage& image, const TRect& rect) { image.native_->changes.push_back(rect); }

void TImage::SetAccessibleText(std::u16string_view name, std::u16string_view description)
{
    native_->accessibleName = String(name);
    native_->accessibleDescription = String(description);
}
