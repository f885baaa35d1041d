#include "tile_images.h"

#include "image_list.h"
#include "tile_colors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr int EdgeWidth = 3;
constexpr int FaceEnd = TileSize - EdgeWidth; // first pixel of the dark edges
constexpr int Centre = TileSize / 2;          // of the face, which is an odd number of pixels wide

QRgb RaisedTilePixel(QRgb face, int x, int y) {
    static const QRgb light = From5Bit(25, 25, 25);
    static const QRgb dark = qRgb(0, 0, 0);
    const bool lightSide = x < EdgeWidth || y < EdgeWidth;
    const bool darkSide = x >= FaceEnd || y >= FaceEnd;
    if (!lightSide && !darkSide)
        return face;
    // Where a light and a dark edge meet, the tile's diagonal splits the corner square between them;
    // the diagonal's own pixels are light at the top right and dark at the bottom left.
    constexpr int Diagonal = TileSize - 1;
    if (x >= FaceEnd && y < EdgeWidth)
        return x + y <= Diagonal ? light : dark;
    if (x < EdgeWidth && y >= FaceEnd)
        return x + y < Diagonal ? light : dark;
    return lightSide ? light : dark;
}

// The symbols' shapes, by colour number, around the face's centre pixel; dx grows to the right and
// dy downwards. Each is at most 13 pixels across, so it keeps clear of the edges. Filled and open
// shapes, thick bars and thin rays alternate, so that no two look alike at that size.
bool InSymbol(int color, int dx, int dy) {
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (ax > 6 || ay > 6) {
        return false;
    }
    switch (color) {
    case 1: // circle, open
        return dx * dx + dy * dy >= 16 && dx * dx + dy * dy <= 40;
    case 2: // square, filled
        return ax <= 5 && ay <= 5;
    case 3: // triangle, point up
        return dy <= 5 && 2 * ax <= dy + 6;
    case 4: // diamond, open
        return ax + ay >= 3 && ax + ay <= 6;
    case 5: // upright cross of thick bars
        return ax <= 1 || ay <= 1;
    case 6: // star of eight thin rays
        return ax == 0 || ay == 0 || ax == ay;
    default:
        return false;
    }
}

// The relative luminance of an sRGB colour, from which contrast ratios are reckoned.
double Luminance(QRgb color) {
    const auto linear = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) + 0.0722 * linear(qBlue(color));
}

// Black or white, whichever has the higher contrast ratio with the face.
QRgb SymbolTone(QRgb face) {
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    return ContrastRatio(face, black) >= ContrastRatio(face, white) ? black : white;
}

} // namespace

double ContrastRatio(QRgb a, QRgb b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

TImageList CreateTileImages(bool symbols) {
    TImageList images(TileSize, TileSize);
    const QRgb empty = TileColors[0].Face;
    images.Add([empty](int, int) { return empty; });
    for (std::size_t color = 1; color < TileColors.size(); ++color) {
        const QRgb face = TileColors[color].Face;
        if (!symbols) {
            images.Add([face](int x, int y) { return RaisedTilePixel(face, x, y); });
            continue;
        }
        const QRgb tone = SymbolTone(face);
        const int shape = static_cast<int>(color);
        images.Add([face, tone, shape](int x, int y) {
            return InSymbol(shape, x - Centre, y - Centre) ? tone : RaisedTilePixel(face, x, y);
        });
    }
    return images;
}
