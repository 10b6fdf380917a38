/*
 * Creates the page elements behind the standard controls and moves text and sizes between the two.
 * A caption is kept in the native record as well as on the page, while an edit's text is read back
 * from the page each time.
 */
#include "platform/TStdCtrls.h"

#include "common/Toolkit.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

NativeControl* Toolkit::CreateControl(TControl& control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return new NativeControl(page::Label);
    case ControlKind::GroupBox: return new NativeControl(page::GroupBox);
    case ControlKind::Edit: return new NativeControl(page::Edit);
    case ControlKind::Button: {
        auto* native = new NativeControl(page::Button);
        // The handler holds a reference to the control; NativeControl's destructor forgets the id,
        // which ends it.
        EventLoop::Listen(native->id, [&control] { Toolkit::Clicked(static_cast<TButton&>(control)); });
        return native;
    }
    case ControlKind::Image: return new NativeControl(page::Image);
    }
    return nullptr;
}

// An edit's text is the page's: the user changes it there.
void Toolkit::SetText(TControl& control, std::u16string_view text)
{
    control.native_->text = text;
    page::SetText(control.native_->id, text);
}

String Toolkit::Text(const TControl& control)
{
    // Only an edit can change on the page, so the stored copy serves the others.
    if (!dynamic_cast<const TEdit*>(&control))
        return control.native_->text;
    String text(std::size_t(lk_text_length(control.native_->id)), u'\0');
    lk_get_text(control.native_->id, text.data());
    return text;
}

TPoint Toolkit::TextExtent(const TLabel& label)
{
    const int packed = lk_measure(label.native_->id);
    // For example 0x00140050 gives X = 0x50 = 80 and Y = 0x14 = 20.
    return {packed & 0xFFFF, (packed >> 16) & 0xFFFF};
}

void Toolkit::ResizeLabel(TLabel& label, const TPoint& size)
{
    NativeControl& native = *label.native_;
    native.width = size.X;
    native.height = size.Y;
    // The position is the one last placed; only the size changes.
    lk_set_bounds(native.id, native.left, native.top, size.X, size.Y);
}

void Toolkit::SetPrompt(TLabel& label, TWinControl* control)
{
    lk_set_label_for(label.native_->id, control ? control->Native()->id : 0);
}
