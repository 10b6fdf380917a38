// What the standard controls do the same way on every toolkit: a label sizes
// itself to its text, condensed where its room is too narrow; a button runs
// its handler through the guard.
#include "platform/TStdCtrls.h"

#include <algorithm>
#include <climits>

#include "common/Toolkit.h"
#include "platform/TApplication.h"

TLabel::TLabel(TComponent* owner) : TControl(owner)
{
    native_ = Toolkit::CreateControl(*this, Toolkit::ControlKind::Label);
}

void TLabel::SetCaption(std::u16string_view caption)
{
    if (captioned_ && Toolkit::Text(*this) == caption)
        return;
    Toolkit::SetText(*this, caption);
    TextChanged();
}

void TLabel::SetFocusControl(TWinControl* control) { Toolkit::SetPrompt(*this, control); }

int TLabel::RoomRight() const
{
    int right = INT_MAX;
    if (!Parent())
        return right;
    const int top = Top(), bottom = Top() + Toolkit::TextExtent(*this).Y;
    for (const TControl* c : Parent()->Controls())
        if (c != this && c->Left() > Left() && c->Top() < bottom && top < c->Top() + c->Height())
            right = std::min(right, c->Left());
    return right;
}

// Until its first caption a label has no text to size itself to. After that
// it measures itself again only when its text, font or room has changed, not
// each time a sibling is placed: built in the usual order (parent, font,
// caption), a label lays out its text once.
void TLabel::AdjustSize()
{
    // Setting the stretch changes the font, which brings us here again.
    if (adjusting_ || !captioned_)
        return;
    const int right = RoomRight();
    const int room = right == INT_MAX ? INT_MAX : right - Left();
    if (sizedFor_ == room && Toolkit::TextExtent(*this) == TPoint{Width(), Height()})
        return;
    adjusting_ = true;
    SetFontStretch(0);
    if (Toolkit::TextExtent(*this).X > room) {
        // The width does not always fall evenly with the stretch (a face may
        // have condensed styles of its own, or come in fixed sizes), so each
        // step is measured.
        for (int stretch = 99; stretch >= NarrowestStretch; --stretch) {
            SetFontStretch(stretch);
            if (Toolkit::TextExtent(*this).X <= room)
                break;
        }
    }
    const TPoint size = Toolkit::TextExtent(*this);
    if (size != TPoint{Width(), Height()}) {
        Toolkit::ResizeLabel(*this, size);
        Changed();
    }
    sizedFor_ = room;
    adjusting_ = false;
}

void TLabel::FontChanged()
{
    sizedFor_.reset();
    AdjustSize();
}

void TLabel::TextChanged()
{
    captioned_ = true;
    sizedFor_.reset();
    AdjustSize();
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner)
{
    native_ = Toolkit::CreateControl(*this, Toolkit::ControlKind::GroupBox);
}

void TGroupBox::SetCaption(std::u16string_view caption) { Toolkit::SetText(*this, caption); }

TEdit::TEdit(TComponent* owner) : TWinControl(owner)
{
    tabStop_ = true;
    native_ = Toolkit::CreateControl(*this, Toolkit::ControlKind::Edit);
}

String TEdit::Text() const { return Toolkit::Text(*this); }

void TEdit::SetText(std::u16string_view text)
{
    if (Toolkit::Text(*this) != text)
        Toolkit::SetText(*this, text);
}

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    tabStop_ = true;
    native_ = Toolkit::CreateControl(*this, Toolkit::ControlKind::Button);
}

void TButton::SetCaption(std::u16string_view caption) { Toolkit::SetText(*this, caption); }

void TButton::Click()
{
    if (OnClick)
        Application->Call([this] { OnClick(this); });
}
