#include "window_font.h"

#include "font_configuration.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>

// Every window takes its font from here before anything else, so a window made while the font
// configuration is read ahead stops the start at once, on every machine, instead of reading the
// configuration a second time beside the first.
QFont WindowFont(int pixelSize, bool bold) {
    if (EarlyFontConfiguration::Reading()) {
        qFatal("A font was asked for before the font configuration had been read");
    }
    static const QString family = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                                      ? QStringLiteral("MS Sans Serif")
                                      : QStringLiteral("Liberation Sans");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
