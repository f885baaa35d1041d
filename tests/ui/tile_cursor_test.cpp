#include "tile_cursor.h"

#include "grid.h"
#include "image_list.h"
#include "tile_images.h"
#include "window_checks.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The width of a raised tile's light and dark edges.
constexpr int Bevel = 3;

enum class Shade { Black, White, Untouched, Blended };

Shade ShadeOf(QRgb pixel) {
    if (qAlpha(pixel) == 0) {
        return Shade::Untouched;
    }
    if (pixel == qRgb(0, 0, 0)) {
        return Shade::Black;
    }
    return pixel == qRgb(255, 255, 255) ? Shade::White : Shade::Blended;
}

// The frame of one 25 x 25 tile drawn into a transparent image at the given device pixel ratio.
QImage FrameAt(qreal ratio) {
    const int side = static_cast<int>(std::lround(25 * ratio));
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    DrawCursorFrame(painter, QRect(0, 0, 25, 25));
    return image;
}

// Collects the regions that a widget repaints.
class PaintRecorder : public QObject {
public:
    QRegion Painted() const { return painted_; }
    void Clear() { painted_ = {}; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_ += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QRegion painted_;
};

} // namespace

// The frame must stay sharp on any screen: white and black rings of whole device pixels, and no
// pixel blended with what lies below.
TEST(DrawCursorFrame, drawsTwoEvenRingsOfWholeDevicePixelsAtEveryRatio) {
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const QImage image = FrameAt(ratio);
        const int side = image.width();
        const int line = std::max(1, static_cast<int>(std::lround(CursorLineWidth * ratio)));
        const Shade rings[] = {Shade::White, Shade::Black};
        for (int depth = 0; depth < side / 2; ++depth) {
            const Shade expected = depth < 2 * line ? rings[depth / line] : Shade::Untouched;
            const int far = side - 1 - depth;
            const int middle = side / 2;
            for (QPoint at : {QPoint(depth, middle), QPoint(far, middle), QPoint(middle, depth),
                              QPoint(middle, far), QPoint(depth, depth), QPoint(far, far)}) {
                ASSERT_EQ(ShadeOf(image.pixel(at)), expected)
                    << "ratio " << ratio << " at " << at.x() << ", " << at.y();
            }
        }
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                ASSERT_NE(ShadeOf(image.pixel(x, y)), Shade::Blended) << "ratio " << ratio;
            }
        }
    }
}

// The frame is seen at a glance on every tile, with or without symbols, and on an empty cell: along
// every side, every line from the edge towards the centre crosses two neighbouring pixels that the
// frame changed by a contrast ratio of at least 3:1, as a two-pixel outline of that contrast would.
// (The lines start beside the three-pixel corner squares, where a tile's light and dark edges meet
// and the outline turns from one ring to the other.)
TEST(DrawCursorFrame, outlinesEveryTileAllRoundWithAContrastOfThreeToOne) {
    for (const bool symbols : {false, true}) {
        const TImageList pictures = CreateTileImages(symbols);
        for (int picture = 0; picture < pictures.Count(); ++picture) {
            const QImage tile = pictures.Draw(picture, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
            QImage framed = tile.copy();
            QPainter painter(&framed);
            DrawCursorFrame(painter, framed.rect());
            painter.end();
            const auto changed = [&](QPoint at) {
                return ContrastRatio(tile.pixel(at), framed.pixel(at)) >= 3.0;
            };
            const int last = TileSize - 1;
            for (int along = Bevel; along < TileSize - Bevel; ++along) {
                // From the top, the bottom, the left and the right edge inwards.
                const std::pair<QPoint, QPoint> lines[] = {{{along, 0}, {0, 1}},
                                                           {{along, last}, {0, -1}},
                                                           {{0, along}, {1, 0}},
                                                           {{last, along}, {-1, 0}}};
                for (const auto& [start, step] : lines) {
                    bool outlined = false;
                    for (int depth = 0; depth + 1 < TileSize / 2 && !outlined; ++depth) {
                        outlined = changed(start + depth * step) && changed(start + (depth + 1) * step);
                    }
                    EXPECT_TRUE(outlined) << (symbols ? "symbols, " : "") << "picture " << picture
                                          << ", line from " << start.x() << ", " << start.y();
                }
            }
        }
    }
}

// A step repaints the tile the frame leaves, or its frame would stay drawn there.
TEST(TileCursor, aStepRepaintsTheTileItLeavesAndTheOneItEnters) {
    QWidget panel;
    panel.resize(Grid::Columns * TileSize, Grid::Rows * TileSize);
    TTileCursor cursor(&panel, QPoint(0, 0), TileSize);
    // Shown without the focus, whose change would repaint the whole panel.
    cursor.show();
    PaintRecorder recorder;
    cursor.installEventFilter(&recorder);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, StateWaitBound));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Painted().isEmpty(); }, StateWaitBound));
    const QRect left(0, (Grid::Rows - 1) * TileSize, TileSize, TileSize);
    recorder.Clear();
    cursor.MoveBy(1, 0);
    const QRect entered = left.translated(TileSize, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Painted().intersected(entered) == QRegion(entered); },
                                StateWaitBound));
    EXPECT_EQ(recorder.Painted().intersected(left), QRegion(left));
}
