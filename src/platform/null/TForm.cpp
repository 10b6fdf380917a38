#include "platform/TForm.h"

#include <algorithm>
#include <vector>

#include "common/Toolkit.h"
#include "null/Desktop.h"
#include "null/Native.h"

namespace {

// The one screen of the null desktop.
constexpr int DesktopWidth = 1920;
constexpr int DesktopHeight = 1080;

// The forms not yet destroyed: a focus posted to a form destroyed meanwhile
// goes nowhere.
std::vector<const TForm*>& Forms()
{
    static std::vector<const TForm*> forms;
    return forms;
}

}  // namespace

void Toolkit::CreateForm(TForm& form)
{
    form.native_ = form.window_ = new NativeForm;
    Forms().push_back(&form);
}

void Toolkit::SetClientSize(TForm& form, int width, int height)
{
    form.Window().clientSize = {width, height};
    form.native_->bounds.Right = form.native_->bounds.Left + width;
    form.native_->bounds.Bottom = form.native_->bounds.Top + height;
}

void Toolkit::CenterOnDesktop(TForm& form, int outerWidth, int outerHeight)
{
    form.Window().position = {std::max((DesktopWidth - outerWidth) / 2, 0),
                              std::max((DesktopHeight - outerHeight) / 2, 0)};
}

void Toolkit::SetIcon(TForm& form, const char* const* xpm) { form.Window().hasIcon = xpm != nullptr; }

// Shown, the window gets the focus, as a window manager gives it.
void Toolkit::ShowForm(TForm& form)
{
    form.native_->shown = true;
    NullDesktop::Post([&form] {
        if (std::find(Forms().begin(), Forms().end(), &form) != Forms().end())
            NullDesktop::GiveFocus(form);
    });
}

void Toolkit::HideForm(TForm& form) { form.native_->shown = false; }

void Toolkit::ReleaseForm(TForm& form)
{
    form.Window().released = true;
    std::erase(Forms(), &form);
}

void Toolkit::FitClient(TForm& form, const TPoint& extent) { form.Window().extent = extent; }

void Toolkit::SetTabChain(TForm& form, const std::vector<TWinControl*>& chain) { form.Window().tabChain = chain; }
