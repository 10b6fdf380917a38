#pragma once
// The Qt side of the layer's controls, forms and application object.
#include <QWidget>
#include <memory>

#include "platform/TControl.h"

class OutsideDestruction;
class QObject;
class QScrollArea;
class TForm;

// A control's widget, and the widget its children go into: the same one
// but for a form, whose children sit on its scrolled client.
class NativeControl {
public:
    explicit NativeControl(QWidget* widget) : widget(widget), client(widget) {}
    virtual ~NativeControl() = default;

    // The widget, as the type the control made it.
    template <class W> W& View() const { return *static_cast<W*>(widget); }

    QWidget* widget;
    QWidget* client;
};

class NativeForm final : public NativeControl {
public:
    explicit NativeForm(TForm& form);
    ~NativeForm() override;

    QScrollArea* scroll = nullptr;
    std::unique_ptr<OutsideDestruction> outsideDestruction;
};

// An image's widget and its side (TImage.cpp).
NativeControl* CreateImage();

class NativeApplication {
public:
    std::unique_ptr<QObject> session;  // the session manager's requests
    std::unique_ptr<QObject> sessionEnd;  // ends the program when the session does
};
