/*
 * Places, shows and letters a control through the QWidget it holds, and keeps the parent's list of
 * children in step with the widget tree. Lengths come in at 96 pixels per inch and are scaled on
 * the way to the widget, while the getters read the widget's own pixels. News of a change climbs
 * from parent to parent through Changed and ChildrenChanged until an override, such as the form's,
 * ends the climb by laying itself out.
 */
#include "platform/TControl.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Typeface.h"

namespace {

// length × numerator ÷ denominator, rounded half away from zero.
int MulDiv(int length, int numerator, int denominator)
{
    // Computed in double so that the product cannot overflow an int: 11 at 120 over 96 is 13.75
    // and gives 14.
    return int(std::lround(double(length) * numerator / denominator));
}

}  // namespace

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {}

TControl::~TControl()
{
    // Leaving first takes the control off its parent's list, which would otherwise keep a dangling
    // pointer. Virtual calls made on the way reach this class's versions, as the derived parts are
    // already gone.
    SetParent(nullptr);
    delete widget_;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->controls_.push_back(this);
    if (!widget_)
        return;
    widget_->setParent(parent ? parent->ClientWidget() : nullptr);
    // Qt hides a widget that changes its parent, so it has to be shown again. With no parent it
    // stays hidden, or it would open as a window of its own.
    widget_->setVisible(visible_ && parent);
    NotifySiblings();
    SiblingsChanged();
    if (parent_)
        parent_->ChildrenChanged();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // The edges are scaled, not the sizes, so that controls that meet at 96
    // pixels per inch still meet.
    const int l = Scaled(left), t = Scaled(top);
    // At 120 pixels per inch, left 2 and width 2 give the edges 3 and 5. A width scaled alone
    // would be 3 and overlap a neighbour placed at 4, which starts at pixel 5.
    widget_->setGeometry(l, t, Scaled(left + width) - l, Scaled(top + height) - t);
    NotifySiblings();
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

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // Without a parent the wish is only stored; SetParent applies it later.
    if (parent_)
        widget_->setVisible(visible);
    Changed();
}

void TControl::Refresh() { widget_->repaint(); }

void TControl::SetFontHeight(int height)
{
    if (height == fontHeight_)
        return;
    fontHeight_ = height;
    ApplyFont();
}

void TControl::SetFontStretch(int stretch)
{
    if (stretch == fontStretch_)
        return;
    fontStretch_ = stretch;
    ApplyFont();
}

void TControl::ApplyFont()
{
    // A window's font is wholly its own. A control sets only its height and
    // stretch; the rest, the face above all, comes from its parent, as does
    // the whole font of a control that sets none of its own.
    const int pixels = Scaled(std::abs(fontHeight_));
    // Qt inherits what has not been set on a font, so this starts from a fresh one: the widget's
    // current font would keep an old stretch after it went back to 0.
    QFont font;
    if (OwnsTypeface())
        font = WindowFont(pixels);
    else if (pixels > 0)
        font.setPixelSize(pixels);
    if (fontStretch_ > 0)
        font.setStretch(fontStretch_);
    widget_->setFont(font);
}

void TControl::SetFontColor(TColor color)
{
    ownFontColor_ = true;
    fontColor_ = color;
    QPalette palette = widget_->palette();
    const QColor c = QColor::fromRgb(ColorToArgb(color));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, c);
    widget_->setPalette(palette);
}

void TControl::KeepFontColor()
{
    if (ownFontColor_ && widget_->palette().color(QPalette::WindowText) != QColor::fromRgb(ColorToArgb(fontColor_)))
        SetFontColor(fontColor_);
}

void TWinControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

TWinControl::~TWinControl()
{
    // Walks a copy, because SetParent erases the child from controls_. The children's widgets must
    // leave before the base destructor deletes this widget, which would delete them too.
    for (TControl* child : std::vector<TControl*>(controls_))
        child->SetParent(nullptr);
}

bool TWinControl::TabStop() const { return widget_->focusPolicy() & Qt::TabFocus; }

void TWinControl::SetTabOrder(int tabOrder)
{
    if (tabOrder == tabOrder_)
        return;
    tabOrder_ = tabOrder;
    Changed();
}

void TWinControl::ChildrenChanged() { Changed(); }
