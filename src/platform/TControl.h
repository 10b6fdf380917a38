#pragma once
#include <array>
#include <optional>

#include "platform/Colors.h"
#include "platform/TComponent.h"

class TWinControl;

// The toolkit's side of a control (its widget or window). Each
// implementation of the layer defines it in its own folder.
class NativeControl;

// A component with a widget on screen. Positions are relative to the
// parent's client area; a font height of -n is a pixel size of n. Positions,
// sizes and font heights are given at 96 pixels per inch; the control's window
// scales them to its desktop as they are set (PixelsPerInch), and
// Left, Top, Width and Height answer in the pixels on the screen.
class TControl : public TComponent {
public:
    // The toolkit's side is made by the constructor of the kind of control.
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    virtual void Refresh();  // repaints now

    void SetFontHeight(int height);  // -n: n pixels
    void SetFontColor(TColor color);

    NativeControl* Native() const { return native_; }

    // The parent's window's, or while there is no parent the owner's.
    int PixelsPerInch() const override;
    // The window went to a desktop of another DPI: the control and its
    // children are placed and lettered again from their 96-dpi figures.
    void Rescale();

protected:
    // A length of the layout at 96 pixels per inch, in the pixels of the
    // window the control is built for.
    int Scaled(int length) const;
    // Horizontal stretch of the control's own font in percent; 0 for none.
    int FontStretch() const { return fontStretch_; }
    void SetFontStretch(int stretch);
    // Another control of the same parent was placed, moved or resized.
    virtual void SiblingsChanged() {}
    // Puts back a font colour of the control's own where a desktop theme has
    // replaced the widget's palette.
    void KeepFontColor();
    // Tells the parent, and through it the window, that this control was
    // placed, moved, resized, shown or hidden.
    void Changed();
    // A window's font is wholly its own: the face does not come from the
    // desktop. A control takes everything but its height and stretch from
    // its parent.
    virtual bool OwnsTypeface() const { return false; }

    NativeControl* native_ = nullptr;

private:
    // The toolkit's side of placing, showing and lettering the control is
    // in common/Toolkit.h.
    friend struct Toolkit;
    void NotifySiblings();

    TWinControl* parent_ = nullptr;
    // As given to SetBounds, at 96 pixels per inch; none before it.
    std::optional<std::array<int, 4>> designBounds_;
    bool visible_ = true;
    int fontHeight_ = 0;  // 0: the parent's
    int fontStretch_ = 0;
    bool ownFontColor_ = false;
    TColor fontColor_ = clWindowText;
};

// A control that can hold others and take the focus. Tab walks the
// window's controls depth-first by their tab order within each parent,
// stopping at those with a tab stop.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;
    void SetFocus();
    bool TabStop() const { return tabStop_; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder);
    const std::vector<TControl*>& Controls() const { return controls_; }

protected:
    // A child was placed, moved, resized, shown or hidden, or the tab order
    // changed. A window lays itself out again; other controls pass it up.
    virtual void ChildrenChanged();
    // Edits and buttons stop the Tab key.
    bool tabStop_ = false;

private:
    friend class TControl;
    int tabOrder_ = 0;
    std::vector<TControl*> controls_;
};
