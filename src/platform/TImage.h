#pragma once
#include <memory>

#include "platform/TCanvas.h"
#include "platform/TControl.h"

class QImage;

// Shows a bitmap of its own, which does not exist until the canvas is first
// asked for; then it is white and of the control's size, and stays so. Until
// then the parent's background shows through.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TCanvas* Canvas();
    void Refresh() override;  // puts every change on the screen now
    bool HasPicture() const { return bitmap_ != nullptr; }
    const QImage* Bitmap() const { return bitmap_.get(); }

private:
    std::unique_ptr<QImage> bitmap_;
    std::unique_ptr<TCanvas> canvas_;
};
