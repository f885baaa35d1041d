#include "image_list.h"
#include "multi_image.h"
#include "tile_images.h"
#include "window_checks.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

using MouseUp = std::pair<TMultiImage*, Qt::MouseButton>;

// Two tiles side by side with a strip of bare window below them.
struct TileWindow {
    TileWindow() {
        window.resize(50, 40);
        left.SetImages(&images);
        right.SetImages(&images);
        right.move(25, 0);
        for (TMultiImage* tile : {&left, &right})
            QObject::connect(tile, &TMultiImage::MouseUp,
                             [this](TMultiImage* sender, Qt::MouseButton button) {
                                 received.emplace_back(sender, button);
                             });
        window.show();
    }

    TImageList images = CreateTileImages();
    QWidget window;
    TMultiImage left{&window};
    TMultiImage right{&window};
    std::vector<MouseUp> received;
};

struct Click {
    Qt::MouseButton button;
    QPoint release;
    int expectedTile; // 0 left, 1 right, -1 nothing emitted
};

void PrintTo(const Click& click, std::ostream* out) {
    *out << "button " << click.button << " released at " << click.release.x() << "," << click.release.y();
}

class MultiImageMouse : public ::testing::TestWithParam<Click> {};

// Pressed on the left tile: a left release stays with it, right and middle go where the pointer is.
TEST_P(MultiImageMouse, reportsTheReleaseForTheRightTile) {
    const Click click = GetParam();
    TileWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window, StateWaitBound));
    QWindow* window = w.window.windowHandle();

    QTest::mousePress(window, click.button, {}, QPoint(12, 12));
    QTest::mouseRelease(window, click.button, {}, click.release);

    if (click.expectedTile < 0) {
        EXPECT_TRUE(w.received.empty());
    } else {
        TMultiImage* expected = click.expectedTile == 0 ? &w.left : &w.right;
        EXPECT_EQ(w.received, std::vector<MouseUp>{MouseUp(expected, click.button)});
    }
}

// Qt shares the point of the newest mouse event with the pointing device, so making another mouse
// event rewrites the global position of the one before. A release that waits while a turn runs must
// still go to the tile it was released over.
TEST(MultiImageMouseRelease, findsItsTileAfterALaterMouseEventWasMade) {
    TileWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window, StateWaitBound));
    const QPointF center(12, 12);
    QMouseEvent release(QEvent::MouseButtonRelease, center, w.right.mapToGlobal(center), Qt::RightButton,
                        Qt::NoButton, {});
    QMouseEvent later(QEvent::MouseMove, center, w.left.mapToGlobal(center), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&w.right, &release);
    EXPECT_EQ(w.received, std::vector<MouseUp>{MouseUp(&w.right, Qt::RightButton)});
}

INSTANTIATE_TEST_SUITE_P(
    Releases, MultiImageMouse,
    ::testing::Values(Click{Qt::LeftButton, QPoint(12, 12), 0}, Click{Qt::LeftButton, QPoint(37, 12), 0},
                      Click{Qt::RightButton, QPoint(12, 12), 0}, Click{Qt::RightButton, QPoint(37, 12), 1},
                      Click{Qt::MiddleButton, QPoint(37, 12), 1}, Click{Qt::RightButton, QPoint(25, 33), -1},
                      Click{Qt::BackButton, QPoint(12, 12), -1}));

} // namespace
