#pragma once
// Layer-internal: what a screen reader (MSAA, and UI Automation through it)
// is told about a window beyond what its standard proxy knows.
#include <windows.h>

#include "platform/TComponent.h"

// Names (and describes) the window's client object; `graphic` makes it a
// picture rather than a client area. Where the system offers no annotation
// service, nothing happens.
void AnnotateAccessible(HWND window, const String& name, const String& description = {}, bool graphic = false);
