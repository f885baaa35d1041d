/*
 * Turns pictures kept as colour functions into pixmaps on demand. Draw looks in a cache with one
 * entry per pixel ratio and calls Render only where the pixmap is still null. Add changes the list
 * and so empties that cache.
 */
#include "image_list.h"

#include <QImage>

#include <algorithm>
#include <utility>

TImageList::TImageList(int width, int height)
    : width_(width)
    , height_(height) {}

void TImageList::Add(Picture picture) {
    pictures_.push_back(std::move(picture));
    // An entry has as many pixmaps as there were pictures when it was made; kept, it would be too
    // short for the new index.
    drawn_.clear();
}

QPixmap TImageList::Draw(int index, qreal devicePixelRatio) const {
    if (index < 0 || index >= Count())
        return {};
    auto drawn = std::find_if(drawn_.begin(), drawn_.end(), [devicePixelRatio](const Drawn& d) {
        return d.devicePixelRatio == devicePixelRatio;
    });
    if (drawn == drawn_.end())
        drawn = drawn_.insert(drawn_.end(), Drawn{devicePixelRatio, std::vector<QPixmap>(pictures_.size())});
    QPixmap& pixmap = drawn->pixmaps[index];
    if (pixmap.isNull())
        pixmap = Render(pictures_[index], devicePixelRatio);
    return pixmap;
}

// The rule is asked once per logical pixel; device pixels copy from the logical pixel they lie in.
// QImage::scaled with Qt::FastTransformation samples elsewhere and differs at most fractional
// ratios, 1.25 and 1.75 among them.
QPixmap TImageList::Render(const Picture& picture, qreal devicePixelRatio) const {
    QImage logical(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(logical.scanLine(y));
        for (int x = 0; x < width_; ++x)
            line[x] = picture(x, y);
    }
    QImage image(qRound(width_ * devicePixelRatio), qRound(height_ * devicePixelRatio), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // At ratio 1.5 device rows 3 and 4 both give logical row 2. The size is rounded to the
        // nearest pixel, so even the last row, divided back, stays below height_.
        const auto* source = reinterpret_cast<const QRgb*>(logical.constScanLine(int(y / devicePixelRatio)));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = source[int(x / devicePixelRatio)];
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}
