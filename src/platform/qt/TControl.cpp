#include "platform/TControl.h"

#include <QWidget>
#include <cstdlib>

#include "common/Toolkit.h"
#include "qt/Native.h"
#include "qt/Typeface.h"

void Toolkit::DestroyNative(NativeControl* native)
{
    if (native)
        delete native->widget;
    delete native;
}

void Toolkit::SetParent(TControl& control)
{
    control.native_->widget->setParent(control.parent_ ? control.parent_->Native()->client : nullptr);
}

void Toolkit::SetBounds(TControl& control, int left, int top, int width, int height)
{
    control.native_->widget->setGeometry(left, top, width, height);
}

void Toolkit::SetShown(TControl& control, bool shown) { control.native_->widget->setVisible(shown); }

TRect Toolkit::Bounds(const TControl& control)
{
    const QRect r = control.native_->widget->geometry();
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

void Toolkit::Repaint(TControl& control) { control.native_->widget->repaint(); }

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

// Also where a desktop theme has replaced the widget's palette. Qt itself
// does nothing for a palette that is already the widget's.
void Toolkit::SetTextColor(TControl& control)
{
    QWidget& widget = *control.native_->widget;
    const QColor c = QColor::fromRgb(ColorToArgb(control.fontColor_));
    QPalette palette = widget.palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, c);
    widget.setPalette(palette);
}

void Toolkit::SetFocus(TWinControl& control) { control.native_->widget->setFocus(Qt::OtherFocusReason); }
