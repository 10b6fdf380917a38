#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/TCanvas.h"
#include "platform/TControl.h"

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The toolkit's side of a form: its window and scrolled client.
class NativeForm;

// A top-level window. Its controls sit on a client that scrolls when the
// window is smaller than the extent of the visible controls.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void SetCaption(std::u16string_view caption);
    String Caption() const;
    void SetClientSize(int width, int height);
    // Places the window's outer frame of the given size at the desktop's
    // centre, after SetClientSize. The frame stays within the work area of
    // its screen: where it is larger than that, it is cut to it, the client
    // becomes smaller by as much, and scrolls.
    void CenterOnDesktop(int outerWidth, int outerHeight);
    void SetIcon(const char* const* xpm);

    // The layout is designed at 96 pixels per inch. Where the toolkit scales
    // the window by a device pixel ratio, that is all; where it does not but
    // the desktop's logical DPI differs, the controls' positions, sizes and font
    // heights are scaled to that DPI as they are set. The window's own size
    // and position are not, except on Windows, which lays a window out for
    // its monitor: there the frame holds the scaled client, and the window is
    // laid out again when it moves to a monitor of another DPI.
    int PixelsPerInch() const override { return pixelsPerInch_; }

    void Show();
    void Close();
    bool CloseQuery();

    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;

    // The window system's notice that another program has destroyed the
    // window itself: the loss of the main window ends the program.
    void DestroyedFromOutside();

protected:
    bool OwnsTypeface() const override { return true; }
    // Fits the scrolled client to the visible controls and renews the tab chain.
    void ChildrenChanged() override;

private:
    friend class NativeForm;
    friend struct Toolkit;

    // Right and bottom edge of the visible controls.
    TPoint ControlExtent() const;
    // The controls that take the focus, in the order Tab walks them.
    std::vector<TWinControl*> TabChain() const;
    // The window gained the keyboard focus.
    void Activated();

    NativeForm& Window() const { return *window_; }

    NativeForm* window_ = nullptr;  // native_, as the toolkit's form
    int pixelsPerInch_ = 96;
};
