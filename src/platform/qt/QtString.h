#pragma once
// Conversions between the layer's UTF-16 strings and QString (layer-internal).
#include <QString>
#include <string_view>

#include "platform/TComponent.h"

inline QString ToQString(std::u16string_view s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

inline String FromQString(const QString& s)
{
    return String(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}
