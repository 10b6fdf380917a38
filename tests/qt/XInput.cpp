/*
 * Borrows the X display connection Qt already holds and sends pointer motion and button events
 * over it. Each event is flushed at once, since Xlib would otherwise keep it in its buffer. The
 * senders need that display, so callers ask OnXServer() first.
 */
#include "XInput.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// After Qt's headers: Xlib's macros (None, Bool, KeyPress...) would clash
// with their names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

Display* XDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

}  // namespace

bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb") && XDisplay(); }

void XPointerTo(QPoint global)
{
    Display* display = XDisplay();
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    XFlush(display);
}

void XButton(int button, bool pressed)
{
    Display* display = XDisplay();
    XTestFakeButtonEvent(display, unsigned(button), pressed ? True : False, CurrentTime);
    XFlush(display);
}
