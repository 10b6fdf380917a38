#include "platform/TStdCtrls.h"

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

TPoint TLabel::TextExtent() const
{
    const int packed = lk_measure(native_->id);
    return {packed & 0xFFFF, (packed >> 16) & 0xFFFF};
}

void TLabel::NativeResize(const TPoint& size)
{
    native_->width = size.X;
    native_->height = size.Y;
    lk_set_bounds(native_->id, native_->left, native_->top, size.X, size.Y);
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
    EventLoop::Listen(native_->id, [this] { Click(); });
}

void TButton::SetCaption(std::u16string_view caption) { page::SetText(native_->id, caption); }
