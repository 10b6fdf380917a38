#include "platform/TStdCtrls.h"

#include "common/Toolkit.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

TLabel::TLabel(TComponent* owner) : TControl(owner, new NativeControl(page::Label, false)) {}

void TLabel::SetCaption(std::u16string_view caption)
{
    if (captioned_ && caption == native_->text)
        return;
    native_->text = caption;
    page::SetText(native_->id, caption);
    TextChanged();
}

TPoint Toolkit::TextExtent(const TLabel& label)
{
    const int packed = lk_measure(label.native_->id);
    return {packed & 0xFFFF, (packed >> 16) & 0xFFFF};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size)
{
    NativeControl& native = *label.native_;
    native.width = size.X;
    native.height = size.Y;
    lk_set_bounds(native.id, native.left, native.top, size.X, size.Y);
}

void TLabel::SetFocusControl(TWinControl* control)
{
    lk_set_label_for(native_->id, control ? control->Native()->id : 0);
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new NativeControl(page::GroupBox, false)) {}

void TGroupBox::SetCaption(std::u16string_view caption) { page::SetText(native_->id, caption); }

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new NativeControl(page::Edit, true)) {}

String TEdit::Text() const
{
    String text(std::size_t(lk_text_length(native_->id)), u'\0');
    lk_get_text(native_->id, text.data());
    return text;
}

void TEdit::SetText(std::u16string_view text)
{
    if (text != Text())
        page::SetText(native_->id, text);
}

TButton::TButton(TComponent* owner) : TWinControl(owner, new NativeControl(page::Button, true))
{
    EventLoop::Listen(native_->id, [this] { Toolkit::Clicked(*this); });
}

void TButton::SetCaption(std::u16string_view caption) { page::SetText(native_->id, caption); }
