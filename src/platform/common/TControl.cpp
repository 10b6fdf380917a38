// What controls do the same way on every toolkit: the parent and its list of
// children, the scaling of the layout, and passing changes up to the window.
#include "platform/TControl.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/Toolkit.h"
#include "platform/TStdCtrls.h"

namespace {

// length × numerator ÷ denominator, rounded half away from zero.
int MulDiv(int length, int numerator, int denominator)
{
    // The product is formed in double, so it cannot overflow an int: 11 × 144 ÷ 96 = 16.5 gives
    // 17, and -11 gives -17.
    return int(std::lround(double(length) * numerator / denominator));
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    // Done while native_ is still set, so that the window leaves the parent's client before it is
    // destroyed.
    SetParent(nullptr);
    Toolkit::DestroyNative(std::exchange(native_, nullptr));
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // parent_ and the parent's controls_ change together, so a control stands in one list at most.
    // Parenting is apart from ownership: nothing is deleted here.
    if (parent_)
        std::erase(parent_->controls_, this);
    parent_ = parent;
    if (parent_)
        parent_->controls_.push_back(this);
    if (!native_)
        return;
    Toolkit::SetParent(*this);
    Toolkit::SetShown(*this, visible_ && parent_);
    NotifySiblings();
    SiblingsChanged();
    if (parent_)
        parent_->ChildrenChanged();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // The edges are scaled, not the sizes, so that controls that meet at 96
    // pixels per inch still meet.
    designBounds_ = {left, top, width, height};
    // At 144 pixels per inch, left 5 and width 5 give edges 8 and 15, so the width is 7 and a
    // neighbour at 10 starts at 15. Scaling the width by itself would give 8 and overlap it by a
    // pixel.
    const int l = Scaled(left), t = Scaled(top);
    Toolkit::SetBounds(*this, l, t, Scaled(left + width) - l, Scaled(top + height) - t);
    // Siblings hear first, so that whatever they resize in answer is counted when the parent
    // measures its children.
    NotifySiblings();
    Changed();
}

void TControl::Rescale()
{
    // Starts from the design figures, not the present pixels, so rounding does not pile up over
    // repeated changes. A control never placed has none and keeps its bounds.
    if (designBounds_) {
        const auto [left, top, width, height] = *designBounds_;
        const int l = Scaled(left), t = Scaled(top);
        Toolkit::SetBounds(*this, l, t, Scaled(left + width) - l, Scaled(top + height) - t);
    }
    if (native_)
        Toolkit::ApplyFont(*this);
    if (auto* container = dynamic_cast<TWinControl*>(this))
        for (TControl* child : std::vector<TControl*>(container->Controls()))
            child->Rescale();
    Changed();
}

void TControl::NotifySiblings()
{
    if (!parent_)
        return;
    for (TControl* sibling : std::vector<TControl*>(parent_->controls_))
        if (sibling != this)
            sibling->SiblingsChanged();
}

int TControl::Scaled(int length) const { return MulDiv(length, PixelsPerInch(), 96); }

// Passed up through the parents; a control placed before it has one is scaled by TComponent's
// figure until Rescale.
int TControl::PixelsPerInch() const { return parent_ ? parent_->PixelsPerInch() : TComponent::PixelsPerInch(); }

// Climbs a level at a time: TWinControl::ChildrenChanged calls Changed in turn, until a form's own
// ChildrenChanged does the work.
void TControl::Changed()
{
    if (parent_)
        parent_->ChildrenChanged();
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // Without a parent the wish is only stored; SetParent applies it later.
    if (parent_)
        Toolkit::SetShown(*this, visible_);
    Changed();
}

void TControl::SetFontHeight(int height)
{
    if (height == fontHeight_)
        return;
    fontHeight_ = height;
    Toolkit::ApplyFont(*this);
}

void TControl::SetFontStretch(int stretch)
{
    if (stretch == fontStretch_)
        return;
    fontStretch_ = stretch;
    Toolkit::ApplyFont(*this);
}

int TControl::Left() const { return Toolkit::Bounds(*this).Left; }
int TControl::Top() const { return Toolkit::Bounds(*this).Top; }

int TControl::Width() const
{
    const TRect r = Toolkit::Bounds(*this);
    return r.Right - r.Left;
}

int TControl::Height() const
{
    const TRect r = Toolkit::Bounds(*this);
    return r.Bottom - r.Top;
}

void TControl::Refresh() { Toolkit::Repaint(*this); }

void TControl::SetFontColor(TColor color)
{
    // Set even if the colour is the one already held, since KeepFontColor goes by this flag and
    // not by the colour.
    ownFontColor_ = true;
    fontColor_ = color;
    Toolkit::SetTextColor(*this);
}

void TControl::KeepFontColor()
{
    if (ownFontColor_)
        Toolkit::SetTextColor(*this);
}

TWinControl::~TWinControl()
{
    // Children are unhooked, not deleted; that is their owner's part. Each SetParent erases from
    // controls_, hence the copy.
    for (TControl* child : std::vector<TControl*>(controls_))
        child->SetParent(nullptr);
}

void TWinControl::SetFocus() { Toolkit::SetFocus(*this); }

void TWinControl::SetTabOrder(int tabOrder)
{
    if (tabOrder == tabOrder_)
        return;
    tabOrder_ = tabOrder;
    Changed();
}

void TWinControl::ChildrenChanged() { Changed(); }
