#pragma once
// The typeface of our windows. Private to the layer.
#include <QFont>
#include <QString>
#include <QStringList>

// The first face of the fallback list found in `installed` (as
// QFontDatabase::families() names them, foundry and all), or an empty string.
// "MS Sans Serif" first, then the faces with its widths: Liberation Sans,
// Arimo, Nimbus Sans.
QString PreferredFamily(const QStringList& installed);

// The window's face: the preferred one where it is installed, otherwise the
// desktop's sans-serif face. Looked up once per process.
QString UiFamily();

// The window's font at `pixelSize`, every property its own: neither the
// application font nor a platform theme changes anything of it.
QFont WindowFont(int pixelSize);
