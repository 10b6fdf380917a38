#pragma once
// Layer-internal: a box of the page (a modal <dialog>), run the way every
// box of ours runs.
#include "common/Toolkit.h"

// Modal, with the program's loop running inside (timers go on ticking)
// until it is answered. The focused-window record names the box while it is
// open and is put back before it goes, and the focus returns to where it
// was, so that closing a box is never a new activation.
int RunPageBox(const BoxSpec& box);
