#include "tile_images.h"

#include "image_list.h"

#include <array>

namespace {

constexpr int EdgeWidth = 3;
constexpr int FaceEnd = TileSize - EdgeWidth; // first pixel of the dark edges

// The pictures were designed with 5 bits per channel.
QRgb From5Bit(int red, int green, int blue) {
    auto expand = [](int v) { return v * 8 + v / 4; };
    return qRgb(expand(red), expand(green), expand(blue));
}

QRgb RaisedTilePixel(QRgb face, int x, int y) {
    static const QRgb light = From5Bit(25, 25, 25);
    static const QRgb dark = qRgb(0, 0, 0);
    const bool lightSide = x < EdgeWidth || y < EdgeWidth;
    const bool darkSide = x >= FaceEnd || y >= FaceEnd;
    if (!lightSide && !darkSide)
        return face;
    // Where a light and a dark edge meet, a diagonal splits the corner square between them.
    if (x >= FaceEnd && y < EdgeWidth)
        return x + y <= 24 ? light : dark;
    if (x < EdgeWidth && y >= FaceEnd)
        return x + y <= 23 ? light : dark;
    return lightSide ? light : dark;
}

} // namespace

TImageList CreateTileImages() {
    TImageList images(TileSize, TileSize);
    const QRgb empty = From5Bit(12, 12, 12);
    images.Add([empty](int, int) { return empty; });
    const std::array<QRgb, 6> faces{From5Bit(31, 6, 6),  From5Bit(0, 12, 31),  From5Bit(6, 25, 6),
                                    From5Bit(31, 31, 0), From5Bit(31, 12, 31), From5Bit(31, 19, 6)};
    for (QRgb face : faces)
        images.Add([face](int x, int y) { return RaisedTilePixel(face, x, y); });
    return images;
}
