#include "program_icon.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr int DesignSize = 16;
constexpr int TileUnits = 2;
constexpr int FirstTileUnit = 2;
constexpr int TilesPerSide = 6;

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

// One shape of the smooth desktop icon, in units of the design: a rounded rectangle of one colour.
struct Shape {
    QRectF rect;
    qreal radius;
    QRgb colour;
};

// The black field with rounded corners, and on it every tile of the design as a rounded square of its
// colour, a narrow gap apart from its neighbours.
std::vector<Shape> SmoothDesign() {
    constexpr qreal Gap = 0.3;
    std::vector<Shape> shapes{{QRectF(1, 1, DesignSize - 2, DesignSize - 2), 1.5, ColourOf('.', false)}};
    for (int row = 0; row < TilesPerSide; ++row) {
        for (int column = 0; column < TilesPerSide; ++column) {
            const int x = FirstTileUnit + column * TileUnits, y = FirstTileUnit + row * TileUnits;
            shapes.push_back({QRectF(x + Gap / 2, y + Gap / 2, TileUnits - Gap, TileUnits - Gap), 0.45,
                              ColourOf(Design[y][x], false)});
        }
    }
    return shapes;
}

QImage DrawSmooth(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(qreal(size) / DesignSize, qreal(size) / DesignSize);
    for (const Shape& shape : SmoothDesign()) {
        painter.setBrush(QColor(shape.colour));
        painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    }
    return icon;
}

} // namespace

QPixmap DrawProgramIcon(int size) {
    return QPixmap::fromImage(DrawDesign(size, true));
}

QImage DrawDesktopIcon(int size) {
    return size < SmoothIconSize ? DrawDesign(size, false) : DrawSmooth(size);
}

QByteArray DesktopIconSvg() {
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                     "viewBox=\"0 0 16 16\">\n";
    for (const Shape& shape : SmoothDesign()) {
        svg +=
            QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                .arg(shape.rect.x())
                .arg(shape.rect.y())
                .arg(shape.rect.width())
                .arg(shape.rect.height())
                .arg(shape.radius)
                .arg(QColor(shape.colour).name())
                .toUtf8();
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
