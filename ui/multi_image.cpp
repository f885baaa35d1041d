#include "multi_image.h"

#include "image_list.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

TMultiImage::TMultiImage(QWidget* parent)
    : QWidget(parent) {}

void TMultiImage::SetImageIndex(int value) {
    if (value == imageIndex_ || value < 0 || value >= imageCount_)
        return;
    imageIndex_ = value;
    UpdateImage();
}

void TMultiImage::SetImages(const TImageList* list) {
    if (!list)
        return;
    images_ = list;
    resize(list->Width(), list->Height());
    imageCount_ = list->Count();
    if (imageIndex_ == -1)
        imageIndex_ = 0;
    UpdateImage();
}

void TMultiImage::UpdateImage() {
    DrawPicture();
    update();
    // Shows a long refresh tile by tile; other events may be handled in the middle of it. A tile
    // nobody can see yet has nothing to show, and its window's first paint shows the last picture.
    if (isVisible())
        QCoreApplication::processEvents();
}

void TMultiImage::DrawPicture() {
    picture_ = images_->Draw(imageIndex_, devicePixelRatioF());
}

void TMultiImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    // The tile may have moved to a screen with another pixel ratio since it drew its picture.
    if (picture_.devicePixelRatio() != devicePixelRatioF())
        DrawPicture();
    QPainter(this).drawPixmap(0, 0, picture_);
}

void TMultiImage::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        emit MouseUp(this, button);
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        // Not globalPosition(): Qt lets the next mouse event made overwrite it, which happens
        // while a release is held back during a turn. The local position is the event's own.
        QWidget* under = QApplication::widgetAt(mapToGlobal(event->position()).toPoint());
        if (auto* tile = qobject_cast<TMultiImage*>(under))
            emit MouseUp(tile, button);
    }
}
