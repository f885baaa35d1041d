#include "program_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int DesignSize = 16;

// A raised frame around a black field with a six-by-six grid of tiles, each tile 2 x 2 units.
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

QRgb ColourOf(char key) {
    return std::find_if(Palette.begin(), Palette.end(), [key](const Ink& ink) { return ink.key == key; })
        ->colour;
}

} // namespace

QPixmap DrawProgramIcon(int size) {
    QImage design(DesignSize, DesignSize, QImage::Format_RGB32);
    for (int y = 0; y < DesignSize; ++y) {
        for (int x = 0; x < DesignSize; ++x)
            design.setPixel(x, y, ColourOf(Design[y][x]));
    }
    return QPixmap::fromImage(design.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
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
