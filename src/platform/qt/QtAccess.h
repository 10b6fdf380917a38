#pragma once
// The Qt objects behind the layer's controls, for the layer itself and for
// tests that must reach the real widgets.
#include <QImage>
#include <QWidget>

#include "platform/TCanvas.h"
#include "platform/TControl.h"
#include "qt/Native.h"

inline QWidget* QtWidget(const TControl& control) { return control.Native()->widget; }
inline QWidget* QtWidget(const TControl* control) { return control->Native()->widget; }

// The bitmap's own pixels seen as a QImage, without a copy: valid while the
// bitmap lives.
inline QImage QtImage(const TBitmap& bitmap)
{
    return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                  qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
}
