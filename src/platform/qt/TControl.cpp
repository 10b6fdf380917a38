#include "platform/TControl.h"

#include <QWidget>
#include <cstdlib>

#include "common/Toolkit.h"
#include "qt/Native.h"
#include "qt/Typeface.h"

TControl::~TControl()
{
    SetParent(nullptr);
    if (native_)
        delete native_->widget;
    delete native_;
}

void Toolkit::SetParent(TControl& control)
{
    QWidget* widget = control.native_->widget;
    widget->setParent(control.parent_ ? control.parent_->Native()->client : nullptr);
    widget->setVisible(control.visible_ && control.parent_);
}

void Toolkit::SetBounds(TControl& control, int left, int top, int width, int height)
{
    control.native_->widget->setGeometry(left, top, width, height);
}

void Toolkit::SetVisible(TControl& control) { control.native_->widget->setVisible(control.visible_); }

int TControl::Left() const { return native_->widget->x(); }
int TControl::Top() const { return native_->widget->y(); }
int TControl::Width() const { return native_->widget->width(); }
int TControl::Height() const { return native_->widget->height(); }

void TControl::Refresh() { native_->widget->repaint(); }

// Qt hands the font down to the children, and a label hears of its new font
// in its change event.
void Toolkit::ApplyFont(TControl& control)
{
    // A window's font is wholly its own. A control sets only its height and
    // stretch; the rest, the face above all, comes from its parent, as does
    // the whole font of a control that sets none of its own.
    const int pixels = control.Scaled(std::abs(control.fontHeight_));
    QFont font;
    if (control.OwnsTypeface())
        font = WindowFont(pixels);
    else if (pixels > 0)
        font.setPixelSize(pixels);
    if (control.fontStretch_ > 0)
        font.setStretch(control.fontStretch_);
    control.native_->widget->setFont(font);
}

void TControl::SetFontColor(TColor color)
{
    ownFontColor_ = true;
    fontColor_ = color;
    QPalette palette = native_->widget->palette();
    const QColor c = QColor::fromRgb(ColorToArgb(color));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, c);
    native_->widget->setPalette(palette);
}

void TControl::KeepFontColor()
{
    if (ownFontColor_ &&
        native_->widget->palette().color(QPalette::WindowText) != QColor::fromRgb(ColorToArgb(fontColor_)))
        SetFontColor(fontColor_);
}

void TWinControl::SetFocus() { native_->widget->setFocus(Qt::OtherFocusReason); }

bool TWinControl::TabStop() const { return native_->widget->focusPolicy() & Qt::TabFocus; }
