#include "platform/TForm.h"

#include <vector>

#include "common/Toolkit.h"
#include "platform/TApplication.h"
#include "web/EventLoop.h"
#include "web/Native.h"
#include "web/Page.h"

NativeForm::NativeForm() : NativeControl(page::Form) {}

void NativeForm::Activated(TForm& form) { Toolkit::FocusArrived(form); }

// Its caption is the page's title.
void Toolkit::CreateForm(TForm& form)
{
    form.native_ = form.window_ = new NativeForm;
    lk_set_parent(form.native_->id, 0);
    EventLoop::Listen(form.native_->id, [&form] { NativeForm::Activated(form); });
}

// The page is the client area: the browser's window decides its size and
// place, and the page scrolls where it is smaller than the controls' extent.
void Toolkit::SetClientSize(TForm& form, int width, int height)
{
    form.native_->width = width;
    form.native_->height = height;
}

void Toolkit::CenterOnDesktop(TForm& /*form*/, int /*outerWidth*/, int /*outerHeight*/) {}

// The page names its icon itself.
void Toolkit::SetIcon(TForm& /*form*/, const char* const* /*xpm*/) {}

void Toolkit::ShowForm(TForm& form) { lk_show_form(form.native_->id); }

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
