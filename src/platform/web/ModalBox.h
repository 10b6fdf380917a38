#pragma once
// Layer-internal: a box of the page (a modal <dialog>), run the way every
// box of ours runs.
#include <string_view>

enum class BoxIcon { None = 0, Question = 1, Stop = 2 };

// The buttons, a bit each; a box shows them in this order, the first being
// the default. RunBox answers with one of them, or BoxClosed when the box
// was closed by its own close button.
inline constexpr int BoxOk = 1;
inline constexpr int BoxYes = 2;
inline constexpr int BoxNo = 4;
inline constexpr int BoxClosed = -1;

// Modal, with the program's loop running inside (timers go on ticking)
// until it is answered. Escape answers `escape`, Y and N Yes and No. The
// focused-window record names the box while it is open and is put back
// before it goes, and the focus returns to where it was, so that closing a
// box is never a new activation.
int RunBox(BoxIcon icon, std::u16string_view caption, std::u16string_view text, int buttons, int escape);
