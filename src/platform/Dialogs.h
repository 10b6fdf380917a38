#pragma once
#include <string_view>

enum class TMsgDlgType { mtConfirmation };

using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;

inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// Modal, captioned with the application title, no icon, one "OK" button
// that Enter and Esc also press.
void ShowMessage(std::u16string_view message);

// Modal, captioned after the type ("Confirm" with the question-mark icon for
// a confirmation). Yes is the default button, No the escape button. Closing
// the dialog itself gives mrCancel.
int MessageDlg(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
