#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/TCanvas.h"
#include "platform/TControl.h"

class QAbstractNativeEventFilter;
class QScrollArea;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window. Its controls sit on a client that scrolls when the
// window is smaller than the extent of the visible controls.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void SetCaption(std::u16string_view caption);
    String Caption() const;
    void SetClientSize(int width, int height);
    int FormClientWidth() const;
    int FormClientHeight() const;
    // Places the window's outer frame of the given size at the desktop's centre.
    void CenterOnDesktop(int outerWidth, int outerHeight);

    // The layout is designed at 96 pixels per inch. Where Qt scales the
    // window by a device pixel ratio, that is all; where it does not but the
    // desktop's logical DPI differs, the controls' positions, sizes and font
    // heights are scaled to that DPI as they are set. The window's own size
    // and position are not.
    static constexpr int DesignPixelsPerInch = 96;
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetIcon(const char* const* xpm);

    void Show();
    void Close();
    bool CloseQuery();

    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;

    QWidget* ClientWidget() const override { return client_; }
    QScrollArea* ScrollArea() const { return scroll_; }
    // Right and bottom edge of the visible controls.
    TPoint ControlExtent() const;
    void ControlsChanged();
    void UpdateTabChain();

    // Called by the window when it gains the keyboard focus.
    void Activated();
    // Called when another program has destroyed the window itself: the loss
    // of the main window ends the program.
    void DestroyedFromOutside();

private:
    int pixelsPerInch_ = DesignPixelsPerInch;
    QScrollArea* scroll_;
    QWidget* client_;
    std::unique_ptr<QAbstractNativeEventFilter> outsideDestruction_;
};
