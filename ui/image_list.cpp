#include "image_list.h"

#include <QImage>

#include <utility>

TImageList::TImageList(int width, int height)
    : width_(width)
    , height_(height) {}

void TImageList::Add(Picture picture) {
    pictures_.push_back(std::move(picture));
}

QPixmap TImageList::Draw(int index, qreal devicePixelRatio) const {
    if (index < 0 || index >= Count())
        return {};
    const Picture& picture = pictures_[index];
    QImage image(qRound(width_ * devicePixelRatio), qRound(height_ * devicePixelRatio), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, picture(int(x / devicePixelRatio), int(y / devicePixelRatio)));
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}
