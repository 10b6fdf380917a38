#pragma once
#include <optional>
#include <string_view>

#include "platform/TCanvas.h"
#include "platform/TControl.h"

class TWinControl;

// Sizes itself to its text on one line, in the font it draws with, whenever
// the text or that font changes. Its room ends at the nearest control of the
// same parent to its right that shares its rows; where the text is wider than
// that, the label's font is condensed horizontally just enough to fit. Text is
// never cut off: past the narrowest condensing the label grows beyond its room.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    void SetCaption(std::u16string_view caption);
    void AdjustSize();
    // The font it draws with changed.
    void FontChanged();
    // Right edge of the room, in the parent's coordinates; INT_MAX for none.
    int RoomRight() const;
    int Stretch() const { return FontStretch(); }  // 0: not condensed

    static constexpr int NarrowestStretch = 50;
    using TControl::KeepFontColor;

    // The control this label is the prompt of: a screen reader names that
    // control by the label's text. (No caption of ours has an "&", so no
    // access key comes with it.)
    void SetFocusControl(TWinControl* control);

private:
    friend struct Toolkit;
    void SiblingsChanged() override { AdjustSize(); }
    // Its text changed: it sizes itself again.
    void TextChanged();

    bool adjusting_ = false;
    bool captioned_ = false;
    // The room the label last sized itself for; none since its text or font
    // changed.
    std::optional<int> sizedFor_;
};

// A frame with a title; its children are placed relative to its top-left
// corner.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    void SetCaption(std::u16string_view caption);
};

// Single line, no length limit of its own, no default button behind it:
// Enter and Esc in an edit do nothing.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    String Text() const;
    void SetText(std::u16string_view text);
};

// Pressed by a click, or by Enter or Space while it has the focus.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    void SetCaption(std::u16string_view caption);
    // Runs OnClick through Application->Call.
    void Click();
    TNotifyEvent OnClick;
};
