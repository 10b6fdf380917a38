#pragma once
#include <memory>
#include <string_view>

#include "platform/TCanvas.h"
#include "platform/TControl.h"

class RepaintPacer;

// Shows a bitmap of its own, which does not exist until the canvas is first
// asked for; then it is white and of the control's size, and stays so. Until
// then the parent's background shows through.
class TImage : public TControl, private TCanvasObserver {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TCanvas* Canvas();
    void Refresh() override;  // puts every change on the screen now
    bool HasPicture() const { return bitmap_ != nullptr; }
    const TBitmap* Bitmap() const { return bitmap_.get(); }

    // What a screen reader says about the picture.
    void SetAccessibleText(std::u16string_view name, std::u16string_view description);

private:
    friend struct Toolkit;
    void CanvasChanged(const TRect& rect) override;
    void FrameEnded() noexcept;

    struct PacerDeleter {
        void operator()(RepaintPacer* pacer) const;
    };

    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TCanvas> canvas_;
    std::unique_ptr<RepaintPacer, PacerDeleter> repaints_;  // goes first, with any frame it started
};
