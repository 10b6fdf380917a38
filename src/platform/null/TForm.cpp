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

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr)
{
    native_ = new NativeForm;
    Forms().push_back(this);
    SetFontHeight(-11);
}

NativeForm& TForm::Window() const { return static_cast<NativeForm&>(*native_); }

void TForm::SetCaption(std::u16string_view caption) { native_->text = String(caption); }

String TForm::Caption() const { return native_->text; }

void TForm::SetClientSize(int width, int height)
{
    Window().clientSize = {width, height};
    native_->bounds.Right = native_->bounds.Left + width;
    native_->bounds.Bottom = native_->bounds.Top + height;
}

void TForm::CenterOnDesktop(int outerWidth, int outerHeight)
{
    Window().position = {std::max((DesktopWidth - outerWidth) / 2, 0), std::max((DesktopHeight - outerHeight) / 2, 0)};
}

void TForm::SetIcon(const char* const* xpm) { Window().hasIcon = xpm != nullptr; }

// Shown, the window gets the focus, as a window manager gives it.
void TForm::Show()
{
    native_->shown = true;
    NullDesktop::Post([this] {
        if (std::find(Forms().begin(), Forms().end(), this) != Forms().end())
            NullDesktop::GiveFocus(*this);
    });
}

void Toolkit::HideForm(TForm& form) { form.native_->shown = false; }

void Toolkit::ReleaseForm(TForm& form)
{
    form.Window().released = true;
    std::erase(Forms(), &form);
}

void TForm::ChildrenChanged()
{
    Window().extent = ControlExtent();
    UpdateTabChain();
}

void TForm::UpdateTabChain() { Window().tabChain = TabChain(); }
