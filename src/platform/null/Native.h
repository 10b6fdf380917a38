#pragma once
// The null toolkit's side of the layer's controls, forms and application
// object: plain records of what a window system would show.
#include <memory>
#include <string>
#include <vector>

#include "platform/Colors.h"
#include "platform/TCanvas.h"
#include "platform/TComponent.h"

class TForm;
class TWinControl;

class NativeControl {
public:
    virtual ~NativeControl() = default;

    TRect bounds;  // in the parent's client
    bool shown = false;  // on the screen: visible and with a parent
    String text;  // caption or contents
    int fontPixels = 11;  // the font it draws with, stretch aside
    int fontStretch = 0;  // percent; 0 for none
    bool ownTextColor = false;
    TColor textColor = clWindowText;
    int refreshes = 0;  // repaints asked for by Refresh
    // An image's picture as the screen shows it: a copy of its bitmap, taken
    // when the bitmap is shown and then where PaintNow is told; and each
    // rectangle painted since, in order.
    std::unique_ptr<TBitmap> screen;
    std::vector<TRect> paints;
    bool bitmapShown = false;
    String accessibleName;
    String accessibleDescription;
};

class NativeForm final : public NativeControl {
public:
    TPoint clientSize;
    TPoint position;  // of the outer frame
    TPoint extent;  // of the visible controls
    std::vector<TWinControl*> tabChain;
    TWinControl* focus = nullptr;
    bool hasIcon = false;
    bool released = false;  // tells the form nothing any more
};

class NativeApplication {};
