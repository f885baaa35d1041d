#include "image_list.h"
#include "tile_images.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Size = 25;

// Face colours in 8 bits a channel, picture 0 being the empty cell.
const std::array<QRgb, 7> Faces{qRgb(99, 99, 99),  qRgb(255, 49, 49),  qRgb(0, 99, 255),  qRgb(49, 206, 49),
                                qRgb(255, 255, 0), qRgb(255, 99, 255), qRgb(255, 156, 49)};
const QRgb Light = qRgb(206, 206, 206);
const QRgb Dark = qRgb(0, 0, 0);

enum class Shade { Face, Light, Dark, Split };

// The raised tile's areas as the design draws them, corners inclusive; a split corner square is
// light where x + y is at most `lightUpTo` and dark beyond.
struct Area {
    const char* name;
    QRect pixels;
    Shade shade;
    int lightUpTo = 0;
};

const Area RaisedTile[] = {
    {"face", QRect(QPoint(3, 3), QPoint(21, 21)), Shade::Face},
    {"top edge", QRect(QPoint(3, 0), QPoint(21, 2)), Shade::Light},
    {"left edge", QRect(QPoint(0, 3), QPoint(2, 21)), Shade::Light},
    {"top-left corner", QRect(QPoint(0, 0), QPoint(2, 2)), Shade::Light},
    {"bottom edge", QRect(QPoint(3, 22), QPoint(21, 24)), Shade::Dark},
    {"right edge", QRect(QPoint(22, 3), QPoint(24, 21)), Shade::Dark},
    {"bottom-right corner", QRect(QPoint(22, 22), QPoint(24, 24)), Shade::Dark},
    {"top-right corner", QRect(QPoint(22, 0), QPoint(24, 2)), Shade::Split, 24},
    {"bottom-left corner", QRect(QPoint(0, 22), QPoint(2, 24)), Shade::Split, 23},
};

QRgb ColorIn(const Area& area, QRgb face, QPoint pixel) {
    switch (area.shade) {
    case Shade::Face:
        return face;
    case Shade::Light:
        return Light;
    case Shade::Dark:
        return Dark;
    case Shade::Split:
        return pixel.x() + pixel.y() <= area.lightUpTo ? Light : Dark;
    }
    return face;
}

QImage Picture(const TImageList& images, int index, qreal ratio) {
    return images.Draw(index, ratio).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(TileImages, holdsSevenPicturesOfTwentyFivePixelsSquare) {
    const TImageList images = CreateTileImages();
    EXPECT_EQ(images.Count(), 7);
    EXPECT_EQ(images.Width(), Size);
    EXPECT_EQ(images.Height(), Size);
    EXPECT_TRUE(images.Draw(7, 1).isNull());
}

TEST(TileImages, theRaisedTilesAreasCoverEveryPixelOnce) {
    int covered = 0;
    for (const Area& area : RaisedTile) {
        covered += area.pixels.width() * area.pixels.height();
    }
    QRect all;
    for (const Area& area : RaisedTile) {
        all |= area.pixels;
    }
    EXPECT_EQ(all, QRect(0, 0, Size, Size));
    EXPECT_EQ(covered, Size * Size) << "reaching every pixel with 625 in all, no two areas overlap";
}

// Without symbols, which is the default, every picture is exactly the tile design.
TEST(TileImages, drawEveryPixelAsTheTileDesignSays) {
    const TImageList images = CreateTileImages(false);
    const QImage empty = Picture(images, 0, 1);
    ASSERT_EQ(empty.size(), QSize(Size, Size));
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x)
            ASSERT_EQ(empty.pixel(x, y), Faces[0]) << "the empty cell is flat, at " << x << "," << y;
    }
    for (int picture = 1; picture < images.Count(); ++picture) {
        const QImage image = Picture(images, picture, 1);
        ASSERT_EQ(image.size(), QSize(Size, Size));
        for (const Area& area : RaisedTile) {
            for (int y = area.pixels.top(); y <= area.pixels.bottom(); ++y) {
                for (int x = area.pixels.left(); x <= area.pixels.right(); ++x)
                    ASSERT_EQ(image.pixel(x, y), ColorIn(area, Faces[picture], {x, y}))
                        << "picture " << picture << ", " << area.name << " at " << x << "," << y;
            }
        }
    }
}

// Every tile shows one of seven pixmaps, whatever the number of tiles.
TEST(TileImages, shareOnePixmapPerPictureAndRatio) {
    const TImageList images = CreateTileImages();
    EXPECT_EQ(images.Draw(2, 1).cacheKey(), images.Draw(2, 1).cacheKey());
    EXPECT_NE(images.Draw(2, 1).cacheKey(), images.Draw(3, 1).cacheKey());
    EXPECT_NE(images.Draw(2, 1).cacheKey(), images.Draw(2, 2).cacheKey());
    EXPECT_EQ(images.Draw(2, 2).cacheKey(), images.Draw(2, 2).cacheKey());
}

class TileImagesAtRatio : public ::testing::TestWithParam<qreal> {};

// Each device pixel shows the logical pixel it lies in: no blending, the same proportions.
TEST_P(TileImagesAtRatio, stayCrispAtHigherPixelRatios) {
    const qreal ratio = GetParam();
    for (const bool symbols : {false, true}) {
        const TImageList images = CreateTileImages(symbols);
        for (int picture = 0; picture < images.Count(); ++picture) {
            const QPixmap pixmap = images.Draw(picture, ratio);
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            const QImage image = Picture(images, picture, ratio);
            const QImage logical = Picture(images, picture, 1);
            ASSERT_EQ(image.size(), QSize(qRound(Size * ratio), qRound(Size * ratio)));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(image.pixel(x, y), logical.pixel(int(x / ratio), int(y / ratio)))
                        << "picture " << picture << " at " << x << "," << y
                        << (symbols ? " with symbols" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, TileImagesAtRatio, ::testing::Values(1.25, 1.5, 2.0, 3.0));

TEST(TileImages, doubleEveryPixelAtRatioTwo) {
    const QImage image = Picture(CreateTileImages(), 1, 2);
    ASSERT_EQ(image.size(), QSize(50, 50));
    // The face begins at logical pixel 3 and the dark edge at 22.
    EXPECT_EQ(image.pixel(5, 10), Light);
    EXPECT_EQ(image.pixel(6, 10), Faces[1]);
    EXPECT_EQ(image.pixel(43, 10), Faces[1]);
    EXPECT_EQ(image.pixel(44, 10), Dark);
}

// The symbol's pixels: those whose grey differs from the face's by at least 100 of 255 steps, so
// that a greyscale screenshot shows the shape.
std::vector<bool> SymbolMask(const QImage& picture, QRgb face) {
    std::vector<bool> mask;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            mask.push_back(std::abs(qGray(picture.pixel(x, y)) - qGray(face)) >= 100);
    }
    return mask;
}

class SymbolsAtRatio : public ::testing::TestWithParam<qreal> {};

// With symbols, the six tile pictures tell their colours apart in grey alone: each shows a shape of
// strong contrast on its face, inside the face, and any two shapes differ in at least a fifth of the
// 13 x 13 pixels a shape may cover, so that none is taken for another at a glance.
TEST_P(SymbolsAtRatio, tellTheSixTileColoursApartInGrey) {
    const qreal ratio = GetParam();
    const TImageList images = CreateTileImages(true);
    ASSERT_EQ(images.Count(), 7);
    EXPECT_EQ(Picture(images, 0, ratio), Picture(CreateTileImages(false), 0, ratio)) << "an empty cell";
    const TImageList plain = CreateTileImages(false);
    std::vector<std::vector<bool>> masks;
    for (int picture = 1; picture <= 6; ++picture) {
        const QImage image = Picture(images, picture, ratio);
        const QImage without = Picture(plain, picture, ratio);
        const std::vector<bool> mask = SymbolMask(image, Faces[picture]);
        const int inked = static_cast<int>(std::count(mask.begin(), mask.end(), true));
        EXPECT_GE(inked, 40 * ratio * ratio) << "picture " << picture;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool onFace = x >= 3 * ratio && x < 22 * ratio && y >= 3 * ratio && y < 22 * ratio;
                if (!onFace) {
                    ASSERT_EQ(image.pixel(x, y), without.pixel(x, y))
                        << "the edges stay as they are: picture " << picture << " at " << x << "," << y;
                }
            }
        }
        masks.push_back(mask);
    }
    for (std::size_t a = 0; a < masks.size(); ++a) {
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            int differing = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i)
                differing += masks[a][i] != masks[b][i];
            EXPECT_GE(5 * differing, 13 * 13 * ratio * ratio) << "pictures " << a + 1 << " and " << b + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, SymbolsAtRatio, ::testing::Values(1.0, 2.0));

} // namespace
