#pragma once

#include <QPixmap>
#include <QWidget>

class TImageList;

// A board square: shows one picture of an image list, chosen by number. It knows nothing of the game.
class TMultiImage : public QWidget {
    Q_OBJECT

public:
    explicit TMultiImage(QWidget* parent = nullptr);

    // -1 until a list is set.
    int ImageIndex() const { return imageIndex_; }
    // Takes a new number only when it differs and lies in the list; anything else is ignored.
    void SetImageIndex(int value);

    const TImageList* Images() const { return images_; }
    // The list is not owned and must outlive the tile. The tile takes the list's picture size,
    // and a tile that has shown nothing yet shows picture 0. A null list is ignored.
    void SetImages(const TImageList* list);

signals:
    // Left: the tile that was pressed. Right and middle: the tile under the pointer at the release,
    // so a preview follows the pointer; nothing when the release is off the tiles.
    void MouseUp(TMultiImage* sender, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateImage();
    void DrawPicture();

    int imageIndex_ = -1;
    int imageCount_ = 0; // the pictures in the list when it was set; 0 without a list
    const TImageList* images_ = nullptr;
    QPixmap picture_;
};
