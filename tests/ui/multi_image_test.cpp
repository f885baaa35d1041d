/*
 * Checks which picture a TMultiImage shows by comparing its grabbed pixels with the same picture
 * drawn straight from the TImageList. An index takes effect only once a list is set, so the tests
 * call SetImages before SetImageIndex. The last test counts paint events instead of comparing
 * pixels.
 */
#include "image_list.h"
#include "multi_image.h"
#include "tile_images.h"
#include "window_checks.h"

#include <QEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Shown(TMultiImage& tile) {
    return tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Expected(const TImageList& images, int index, const TMultiImage& tile) {
    // Draws at the tile's device pixel ratio, so that on a scaled screen both images have equally
    // many pixels.
    return images.Draw(index, tile.devicePixelRatioF()).toImage().convertToFormat(QImage::Format_RGB32);
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the tile still paints.
        return false;
    }
};

TEST(MultiImage, ignoresEveryIndexWhileNoListIsSet) {
    TMultiImage tile;
    tile.SetImageIndex(3);
    EXPECT_EQ(tile.ImageIndex(), -1);
    EXPECT_EQ(tile.Images(), nullptr);
}

TEST(MultiImage, showsPictureZeroAtOnceWhenTheListIsSet) {
    const TImageList images = CreateTileImages();
    TMultiImage tile;
    tile.SetImages(&images);
    EXPECT_EQ(tile.Images(), &images);
    EXPECT_EQ(tile.ImageIndex(), 0);
    EXPECT_EQ(tile.size(), QSize(25, 25));
    EXPECT_EQ(Shown(tile), Expected(images, 0, tile));
}

TEST(MultiImage, showsEachPictureOfTheList) {
    const TImageList images = CreateTileImages();
    TMultiImage tile;
    tile.SetImages(&images);
    // Zero comes last because a newly set list already shows it; after 6 it is a real change.
    for (int index : {1, 2, 3, 4, 5, 6, 0}) {
        tile.SetImageIndex(index);
        EXPECT_EQ(tile.ImageIndex(), index);
        EXPECT_EQ(Shown(tile), Expected(images, index, tile)) << "picture " << index;
    }
}

TEST(MultiImage, ignoresAnIndexOutsideTheListAndKeepsItsPicture) {
    const TImageList images = CreateTileImages();
    TMultiImage tile;
    tile.SetImages(&images);
    tile.SetImageIndex(3);
    // Valid indexes run from 0 to 6, so 7 is the first past the end.
    for (int index : {7, 8, -1, -2}) {
        tile.SetImageIndex(index);
        EXPECT_EQ(tile.ImageIndex(), 3) << "index " << index;
        EXPECT_EQ(Shown(tile), Expected(images, 3, tile)) << "index " << index;
    }
}

// The tile counts the list's pictures when the list is set: one added later is not shown.
TEST(MultiImage, showsOnlyThePicturesTheListHadWhenItWasSet) {
    TImageList images = CreateTileImages();
    TMultiImage tile;
    tile.SetImages(&images);
    images.Add([](int, int) { return qRgb(0, 0, 0); });
    // Moves to the last counted picture first, so ignoring 7 leaves 6 rather than the initial 0.
    tile.SetImageIndex(6);
    tile.SetImageIndex(7);
    EXPECT_EQ(tile.ImageIndex(), 6);
}

// An unchanged number repaints nothing, so refreshing a whole board repaints only what changed.
TEST(MultiImage, repaintsOnlyWhenTheIndexChanges) {
    const TImageList images = CreateTileImages();
    TMultiImage tile;
    tile.SetImages(&images);
    tile.show();
    // Lets the window appear before counting starts, to keep its first paint out of the count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile, StateWaitBound));
    PaintCounter counter;
    tile.installEventFilter(&counter);

    tile.SetImageIndex(2);
    // Read without returning to the event loop, so the paint has to happen inside SetImageIndex.
    EXPECT_EQ(counter.paints, 1);
    tile.SetImageIndex(2);
    EXPECT_EQ(counter.paints, 1);
}

} // namespace
