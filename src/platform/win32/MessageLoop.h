#pragma once
// Layer-internal: the turn of every message loop of the layer.
#include <windows.h>

// Handles a key message before it is dispatched; true when it was used up.
using KeyFilter = bool (*)(const MSG& msg);

// The keys a form handles itself: Tab and Shift+Tab along its tab chain,
// Enter on a focused button, and in an edit Enter and Escape, which do
// nothing there.
bool PreTranslateFormKey(const MSG& msg);

// Takes and dispatches one message, the same way in the main loop and in a
// box's modal loop, offering it to `keys` first. Returns false on WM_QUIT,
// which it leaves in `msg`.
bool PumpMessage(MSG& msg, KeyFilter keys);
