#pragma once
#include <memory>
#include <string_view>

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

    // What a screen reader says about the picture.
    void SetAccessibleText(std::u16string_view name, std::u16string_view description);

private:
    std::unique_ptr<QImage> bitmap_;
    std::unique_ptr<TCanvas> canvas_;
};
