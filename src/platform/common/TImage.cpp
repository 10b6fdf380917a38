#include "platform/TImage.h"

#include "common/Pacing.h"
#include "common/Toolkit.h"
#include "platform/TApplication.h"

TImage::TImage(TComponent* owner) : TControl(owner)
{
    native_ = Toolkit::CreateControl(*this, Toolkit::ControlKind::Image);
}

TImage::~TImage() = default;

void TImage::SetAccessibleText(std::u16string_view name, std::u16string_view description)
{
    Toolkit::SetAccessibleText(*this, name, description);
}

TCanvas* TImage::Canvas()
{
    if (!canvas_) {
        bitmap_ = std::make_unique<TBitmap>(Width(), Height(), 0xFFFFFFFFu);
        canvas_ = std::make_unique<TCanvas>(*bitmap_, static_cast<TCanvasObserver*>(this));
        Toolkit::ShowBitmap(*this);
    }
    return canvas_.get();
}

void TImage::Refresh()
{
    Toolkit::FlushChanges(*this);
    TControl::Refresh();
}

// A change on any canvas keeps the timers at the cadence they asked for.
void TImage::CanvasChanged(const TRect& rect)
{
    if (Application)
        Application->DrawingPacing().NoteDrawing();
    Toolkit::ShowChange(*this, rect);
}
