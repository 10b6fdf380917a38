#include "qt/Typeface.h"

#include <QFontDatabase>
#include <QFontInfo>

QString PreferredFamily(const QStringList& installed)
{
    for (const char* name : {"MS Sans Serif", "Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L"}) {
        const QLatin1String wanted(name);
        for (const QString& family : installed) {
            // A face offered by several foundries is listed once per foundry: "Nimbus Sans [urw]".
            const qsizetype foundry = family.indexOf(QLatin1String(" ["));
            const QStringView bare = QStringView(family).first(foundry < 0 ? family.size() : foundry);
            if (bare.compare(wanted, Qt::CaseInsensitive) == 0)
                return QString(wanted);
        }
    }
    return {};
}

// (Looked up in the list of installed families: asking for each name by
// itself runs fontconfig's substitution rules once more for every name.)
QString UiFamily()
{
    static const QString family = [] {
        QString preferred = PreferredFamily(QFontDatabase::families());
        if (!preferred.isEmpty())
            return preferred;
        QFont sans(QStringLiteral("Sans Serif"));
        sans.setStyleHint(QFont::SansSerif);
        return QFontInfo(sans).family();
    }();
    return family;
}

QFont WindowFont(int pixelSize)
{
    QFont font(UiFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}
