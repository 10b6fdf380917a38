#include "platform/TStdCtrls.h"

#include "common/Toolkit.h"
#include "null/Native.h"

namespace {

NativeControl* WithTabStop()
{
    auto* native = new NativeControl;
    native->tabStop = true;
    return native;
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new NativeControl) {}

void TLabel::SetCaption(std::u16string_view caption)
{
    if (captioned_ && native_->text == caption)
        return;
    native_->text = String(caption);
    TextChanged();
}

// The null desktop's one face: every character is 6/11 of the pixel height
// wide, condensed by the stretch, and a line is 13/11 of it high.
TPoint Toolkit::TextExtent(const TLabel& label)
{
    const NativeControl& native = *label.native_;
    const long long stretch = native.fontStretch > 0 ? native.fontStretch : 100;
    const long long width =
        (static_cast<long long>(native.text.size()) * native.fontPixels * 6 * stretch + 1099) / 1100;
    return {int(width), (native.fontPixels * 13 + 10) / 11};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size)
{
    TRect& bounds = label.native_->bounds;
    bounds.Right = bounds.Left + size.X;
    bounds.Bottom = bounds.Top + size.Y;
}

void TLabel::SetFocusControl(TWinControl* control)
{
    if (control)
        control->Native()->accessibleName = native_->text;
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new NativeControl) {}

void TGroupBox::SetCaption(std::u16string_view caption) { native_->text = String(caption); }

TEdit::TEdit(TComponent* owner) : TWinControl(owner, WithTabStop()) {}

String TEdit::Text() const { return native_->text; }

void TEdit::SetText(std::u16string_view text) { native_->text = String(text); }

TButton::TButton(TComponent* owner) : TWinControl(owner, WithTabStop()) {}

void TButton::SetCaption(std::u16string_view caption) { native_->text = String(caption); }
