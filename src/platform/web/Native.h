#pragma once
// The browser side of the layer's controls, forms and application object:
// each control is an element of the page, known by its id.
#include "platform/TComponent.h"
#include "platform/TControl.h"

class TForm;

class NativeControl {
public:
    explicit NativeControl(int kind);
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    const int id;
    // Where the control is, in its parent's pixels, as last placed.
    int left = 0, top = 0, width = 0, height = 0;
    String text;  // a caption; an edit's is the page's
};

class NativeForm final : public NativeControl {
public:
    NativeForm();

    // What the window hears of the page.
    static void Activated(TForm& form);
};

class NativeApplication {};
