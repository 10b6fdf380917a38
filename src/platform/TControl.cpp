#include "platform/TControl.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/TForm.h"


TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {}

TControl::~TControl()
{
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
    widget_->setVisible(visible_ && parent);
    if (TForm* form = ParentForm())
        form->ControlsChanged();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
    if (TForm* form = ParentForm())
        form->ControlsChanged();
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
    if (parent_)
        widget_->setVisible(visible);
    if (TForm* form = ParentForm())
        form->ControlsChanged();
}

void TControl::Refresh() { widget_->repaint(); }

void TControl::SetFontHeight(int height)
{
    // Only the size is set here; the face comes from the parent, as does the
    // whole font of a control that sets none of its own.
    QFont font;
    font.setPixelSize(height < 0 ? -height : height);
    widget_->setFont(font);
}

void TControl::SetFontColor(TColor color)
{
    QPalette palette = widget_->palette();
    const QColor c = QColor::fromRgb(ColorToArgb(color));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, c);
    widget_->setPalette(palette);
}

TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TWinControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

TWinControl::~TWinControl()
{
    for (TControl* child : std::vector<TControl*>(controls_))
        child->SetParent(nullptr);
}

bool TWinControl::TabStop() const { return widget_->focusPolicy() & Qt::TabFocus; }

void TWinControl::SetTabOrder(int tabOrder)
{
    if (tabOrder == tabOrder_)
        return;
    tabOrder_ = tabOrder;
    if (TForm* form = ParentForm())
        form->UpdateTabChain();
}
