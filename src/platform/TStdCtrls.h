#pragma once
#include <string_view>

#include "platform/TControl.h"

class TWinControl;

// Sizes itself to its text on one line.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    void SetCaption(std::u16string_view caption);

    // The control this label is the prompt of: a screen reader names that
    // control by the label's text. (No caption of ours has an "&", so no
    // access key comes with it.)
    void SetFocusControl(TWinControl* control);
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
    void Click();
    TNotifyEvent OnClick;
};
