// What controls do the same way on every toolkit: the parent and its list of
// children, the scaling of the layout, and passing changes up to the window.
#include "platform/TControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Toolkit.h"
#include "platform/TStdCtrls.h"

namespace {

// length × numerator ÷ denominator, rounded half away from zero.
int MulDiv(int length, int numerator, int denominator)
{
    return int(std::lround(double(length) * numerator / denominator));
}

}  // namespace

TControl::TControl(TComponent* owner, NativeControl* native) : TComponent(owner), native_(native) {}

TControl::~TControl()
{
    SetParent(nullptr);
    Toolkit::DestroyNative(*this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_)
        std::erase(parent_->controls_, this);
    parent_ = parent;
    if (parent_)
        parent_->controls_.push_back(this);
    if (!native_)
        return;
    Toolkit::SetParent(*this);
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
    const int l = Scaled(left), t = Scaled(top);
    Toolkit::SetBounds(*this, l, t, Scaled(left + width) - l, Scaled(top + height) - t);
    NotifySiblings();
    Changed();
}

void TControl::Rescale()
{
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

int TControl::PixelsPerInch() const { return parent_ ? parent_->PixelsPerInch() : TComponent::PixelsPerInch(); }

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
    if (parent_)
        Toolkit::SetVisible(*this);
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

int Toolkit::InheritedFontHeight(const TControl& control)
{
    int height = control.fontHeight_;
    for (const TControl* c = control.parent_; height == 0 && c; c = c->parent_)
        height = c->fontHeight_;
    return height;
}

void Toolkit::HandFontDown(TControl& control)
{
    if (auto* container = dynamic_cast<TWinControl*>(&control))
        for (TControl* child : container->Controls())
            if (child->fontHeight_ == 0)
                ApplyFont(*child);
    if (auto* label = dynamic_cast<TLabel*>(&control))
        LabelFontChanged(*label);
}

TWinControl::~TWinControl()
{
    for (TControl* child : std::vector<TControl*>(controls_))
        child->SetParent(nullptr);
}

void TWinControl::SetTabOrder(int tabOrder)
{
    if (tabOrder == tabOrder_)
        return;
    tabOrder_ = tabOrder;
    Changed();
}

void TWinControl::ChildrenChanged() { Changed(); }
