#pragma once
// Real input through the X server (the XTest extension), for the cases
// where what a line edit does depends on where its events come from: the
// middle button and the X selection, drags with the button held.
#include <QPoint>

// Whether the suite runs on an X server.
bool OnXServer();
// The pointer to `global` (in screen pixels); a button (1 left, 2 middle)
// pressed or released where the pointer is.
void XPointerTo(QPoint global);
void XButton(int button, bool pressed);
