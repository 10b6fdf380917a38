#include "platform/TForm.h"

#include <vector>

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

NativeForm::NativeForm() : NativeControl(page::Form, false) {}

void NativeForm::Activated(TForm& form) { Toolkit::FocusArrived(form); }

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr)
{
    native_ = new NativeForm;
    lk_set_parent(native_->id, 0);
    EventLoop::Listen(native_->id, [this] { NativeForm::Activated(*this); });
    SetFontHeight(-11);
}

NativeForm& TForm::Window() const { return static_cast<NativeForm&>(*native_); }

// The caption is the page's title.
void TForm::SetCaption(std::u16string_view caption)
{
    Window().caption = caption;
    page::SetText(native_->id, caption);
}

String TForm::Caption() const { return Window().caption; }

// The page is the client area: the browser's window decides its size and
// place, and the page scrolls where it is smaller than the controls' extent.
void TForm::SetClientSize(int width, int height)
{
    native_->width = width;
    native_->height = height;
}

void TForm::CenterOnDesktop(int /*outerWidth*/, int /*outerHeight*/) {}

// The page names its icon itself.
void TForm::SetIcon(const char* const* /*xpm*/) {}

void TForm::Show() { lk_show_form(native_->id); }

void Toolkit::HideForm(TForm& form) { lk_set_visible(form.native_->id, 0); }

// The page tells the form nothing more: no activation from here on.
void Toolkit::ReleaseForm(TForm& form) { EventLoop::Forget(form.native_->id); }

void Toolkit::FitClient(TForm& form, const TPoint& extent)
{
    lk_set_bounds(form.native_->id, 0, 0, extent.X, extent.Y);
}

void Toolkit::SetTabChain(TForm& /*form*/, const std::vector<TWinControl*>& chain)
{
    std::vector<int> ids;
    for (const TWinControl* control : chain)
        ids.push_back(control->Native()->id);
    lk_set_tab_chain(ids.data(), int(ids.size()));
}
