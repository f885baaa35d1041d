#include "program_icon.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int DesignSize = 16;

// A raised frame (W, S) around a black field with a six-by-six grid of tiles, each tile 2 x 2 units.
// clang-format off
constexpr std::array<std::string_view, DesignSize> Design{
    "WWWWWWWWWWWWWWWS",
    "W..............S",
    "W.BBBBPPCCCCGG.S",
    "W.BBBBPPCCCCGG.S",
    "W.BBRRPPPPCCGG.S",
    "W.BBRRPPPPCCGG.S",
    "W.YYRRRRMMGGGG.S",
    "W.YYRRRRMMGGGG.S",
    "W.YYYYBBMMMMRR.S",
    "W.YYYYBBMMMMRR.S",
    "W.CCYYBBBBPPRR.S",
    "W.CCYYBBBBPPRR.S",
    "W.CCGGGGYYPPPP.S",
    "W.CCGGGGYYPPPP.S",
    "W..............S",
    "WSSSSSSSSSSSSSSS",
};
// clang-format on

struct Ink {
    char key;
    QRgb colour;
};

// Colours of the classic 16-colour VGA palette.
constexpr std::array<Ink, 10> Palette{{
    {'.', 0xff000000}, // black
    {'W', 0xffffffff}, // white
    {'S', 0xff808080}, // grey
    {'B', 0xff0000ff}, // blue
    {'P', 0xff800080}, // purple
    {'C', 0xff00ffff}, // cyan
    {'G', 0xff00ff00}, // green
    {'Y', 0xffffff00}, // yellow
    {'M', 0xffff00ff}, // magenta
    {'R', 0xffff0000}, // red
}};

constexpr QRgb Transparent = 0x00000000;

// The desktop's icon leaves the frame out: on a dark panel it would show as a box.
QRgb ColourOf(char key, bool framed) {
    if (!framed && (key == 'W' || key == 'S'))
        return Transparent;
    return std::find_if(Palette.begin(), Palette.end(), [key](const Ink& ink) { return ink.key == key; })
        ->colour;
}

QImage DrawDesign(int size, bool framed) {
    QImage design(DesignSize, DesignSize, framed ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    for (int y = 0; y < DesignSize; ++y) {
        for (int x = 0; x < DesignSize; ++x)
            design.setPixel(x, y, ColourOf(Design[y][x], framed));
    }
    return design.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QPixmap DrawProgramIcon(int size) {
    return QPixmap::fromImage(DrawDesign(size, true));
}

QImage DrawDesktopIcon(int size) {
    return DrawDesign(size, false);
}

// Each run of one colour in a row of the design becomes one rectangle, with edges kept sharp so
// that the icon looks the same as its pixel pictures at every size.
QByteArray DesktopIconSvg() {
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                     "viewBox=\"0 0 16 16\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < DesignSize; ++y) {
        for (int x = 0; x < DesignSize;) {
            const QRgb colour = ColourOf(Design[y][x], false);
            int end = x + 1;
            while (end < DesignSize && ColourOf(Design[y][end], false) == colour)
                ++end;
            if (qAlpha(colour) != 0) {
                svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(QColor(colour).name())
                           .toUtf8();
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

// Every window shows the same icon, so it is drawn once and shared.
QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : ProgramIconSizes)
            drawn.addPixmap(DrawProgramIcon(size));
        return drawn;
    }();
    return icon;
}
