// What a form does the same way on every toolkit: the close protocol, the
// activation rule, the extent of its controls and its tab chain.
#include "platform/TForm.h"

#include <algorithm>

#include "common/FocusRecord.h"
#include "common/Toolkit.h"
#include "platform/TApplication.h"

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    Toolkit::CreateForm(*this);
    // Needs the native side made above, as the font is applied at once: 11 pixels at 96 dpi, which
    // controls with height 0 take over.
    SetFontHeight(-11);
}

TForm::~TForm()
{
    Toolkit::ReleaseForm(*this);
    // The controls' windows live inside the form's: destroy them first.
    DestroyComponents();
    if (Application)
        Application->FormDestroyed(*this);
}

void TForm::SetCaption(std::u16string_view caption) { Toolkit::SetText(*this, caption); }

String TForm::Caption() const { return Toolkit::Text(*this); }

void TForm::SetClientSize(int width, int height) { Toolkit::SetClientSize(*this, width, height); }

void TForm::CenterOnDesktop(int outerWidth, int outerHeight)
{
    Toolkit::CenterOnDesktop(*this, outerWidth, outerHeight);
}

void TForm::SetIcon(const char* const* xpm) { Toolkit::SetIcon(*this, xpm); }

void TForm::Show() { Toolkit::ShowForm(*this); }

void TForm::Close()
{
    if (!CloseQuery())
        return;
    // Only the main form's consent ends the program. Any other form is hidden, not deleted, so
    // Show can bring it back.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Toolkit::HideForm(*this);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) {
        // An error in the handler, shown by the guard, stops the closing:
        // unasked is not consent.
        bool answered = false;
        Application->Call([&] {
            OnCloseQuery(this, canClose);
            answered = true;
        });
        // canClose starts out true, so a handler that throws before touching it would otherwise
        // count as a yes; answered is set only on a normal return.
        canClose = canClose && answered;
    }
    return canClose;
}

// CloseQuery is not asked: the window is already gone, so there is nothing left to refuse.
void TForm::DestroyedFromOutside()
{
    if (Application && Application->MainForm() == this)
        Application->MainWindowLost();
}

void TForm::Activated()
{
    // Note comes before the test of OnActivate, so the focus record is kept up even for a form
    // without a handler.
    if (Application && Application->FocusedWindow().Note(Native()) && OnActivate)
        Application->Call([this] { OnActivate(this); });
}

void TForm::ChildrenChanged()
{
    Toolkit::FitClient(*this, ControlExtent());
    Toolkit::SetTabChain(*this, TabChain());
}

TPoint TForm::ControlExtent() const
{
    TPoint extent;
    // Only direct children count, and hidden ones are left out. Controls ending at 100 × 40 and 60
    // × 90 give 100 × 90, a corner that neither of them need reach.
    for (const TControl* control : Controls())
        if (control->Visible()) {
            extent.X = std::max(extent.X, control->Left() + control->Width());
            extent.Y = std::max(extent.Y, control->Top() + control->Height());
        }
    return extent;
}

namespace {

// Walks depth first, comparing tab orders among siblings only. A container of order 0 holding
// edits of order 5 and 3, beside a button of order 1, gives the edit of order 3, the edit of order
// 5, then the button.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& chain)
{
    std::vector<TWinControl*> children;
    for (TControl* c : parent.Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c))
            children.push_back(w);
    // Stable, so controls with equal tab orders keep the order in which they joined the parent.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* l, const TWinControl* r) { return l->TabOrder() < r->TabOrder(); });
    for (TWinControl* child : children) {
        if (child->TabStop())
            chain.push_back(child);
        CollectTabStops(*child, chain);
    }
}

}  // namespace

std::vector<TWinControl*> TForm::TabChain() const
{
    std::vector<TWinControl*> chain;
    CollectTabStops(*this, chain);
    return chain;
}
