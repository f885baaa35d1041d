#include "image_list.h"
#include "tile_images.h"

#include <QImage>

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

// The raised tile read area by area: face, the two split corner squares, then the edges.
QRgb ExpectedTilePixel(int picture, int x, int y) {
    if (picture == 0 || (x >= 3 && x <= 21 && y >= 3 && y <= 21))
        return Faces[picture];
    if (x >= 22 && y <= 2)
        return x + y <= 24 ? Light : Dark;
    if (x <= 2 && y >= 22)
        return x + y <= 23 ? Light : Dark;
    return y <= 2 || x <= 2 ? Light : Dark;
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

// Without symbols, which is the default, every picture is exactly the tile design.
TEST(TileImages, drawEveryPixelAsTheTileDesignSays) {
    const TImageList images = CreateTileImages(false);
    for (int picture = 0; picture < images.Count(); ++picture) {
        const QImage image = Picture(images, picture, 1);
        ASSERT_EQ(image.size(), QSize(Size, Size));
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x)
                ASSERT_EQ(image.pixel(x, y), ExpectedTilePixel(picture, x, y))
                    << "picture " << picture << " at " << x << "," << y;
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
// strong contrast on its face, inside the face, and no two shapes cover the same pixels.
TEST_P(SymbolsAtRatio, tellTheSixTileColoursApartInGrey) {
    const qreal ratio = GetParam();
    const TImageList images = CreateTileImages(true);
    ASSERT_EQ(images.Count(), 7);
    EXPECT_EQ(Picture(images, 0, ratio), Picture(CreateTileImages(false), 0, ratio)) << "an empty cell";
    std::vector<std::vector<bool>> masks;
    for (int picture = 1; picture <= 6; ++picture) {
        const QImage image = Picture(images, picture, ratio);
        const std::vector<bool> mask = SymbolMask(image, Faces[picture]);
        const int inked = static_cast<int>(std::count(mask.begin(), mask.end(), true));
        EXPECT_GE(inked, 40 * ratio * ratio) << "picture " << picture;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool onFace = x >= 3 * ratio && x < 22 * ratio && y >= 3 * ratio && y < 22 * ratio;
                if (!onFace) {
                    ASSERT_EQ(image.pixel(x, y), ExpectedTilePixel(picture, int(x / ratio), int(y / ratio)))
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
            EXPECT_GE(differing, 12 * ratio * ratio) << "pictures " << a + 1 << " and " << b + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, SymbolsAtRatio, ::testing::Values(1.0, 2.0));

} // namespace
