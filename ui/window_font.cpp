#include "window_font.h"

#include <QFontDatabase>
#include <QStringList>

QFont WindowFont(int pixelSize, bool bold) {
    static const QString family = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                                      ? QStringLiteral("MS Sans Serif")
                                      : QStringLiteral("Liberation Sans");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
