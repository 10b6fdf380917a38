#include "platform/TImage.h"

#include "common/Pacing.h"
#include "common/RepaintPacer.h"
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
        repaints_.reset(new RepaintPacer(*this));
        Toolkit::ShowBitmap(*this);
    }
    return canvas_.get();
}

// With a picture, all but what the frame gathered is on the screen already,
// so that is all there is to paint: a whole repaint besides would paint the
// area twice, as "Nové zadání" clears it.
void TImage::Refresh()
{
    if (repaints_)
        repaints_->Flush();
    else
        TControl::Refresh();
}

// A change on any canvas keeps the timers at the cadence they asked for.
void TImage::CanvasChanged(const TRect& rect)
{
    if (Application)
        Application->DrawingPacing().NoteDrawing();
    repaints_->Changed(rect);
}

void TImage::FrameEnded() noexcept
{
    if (repaints_)
        repaints_->FrameEnded();
}

void TImage::PacerDeleter::operator()(RepaintPacer* pacer) const { delete pacer; }
