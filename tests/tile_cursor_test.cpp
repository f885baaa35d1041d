#include "tile_cursor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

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

} // namespace

// The frame must stand out on every tile colour and stay sharp on any screen: black, white and black
// rings of whole device pixels, and no pixel blended with what lies below.
TEST(DrawCursorFrame, drawsThreeEvenRingsOfWholeDevicePixelsAtEveryRatio) {
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const QImage image = FrameAt(ratio);
        const int side = image.width();
        const int line = std::max(1, static_cast<int>(std::lround(ratio)));
        const Shade rings[] = {Shade::Black, Shade::White, Shade::Black};
        for (int depth = 0; depth < side / 2; ++depth) {
            const Shade expected = depth < 3 * line ? rings[depth / line] : Shade::Untouched;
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
