#pragma once

#include <QPixmap>
#include <QRgb>

#include <functional>
#include <vector>

// Pictures of one size, kept as a rule per logical pixel rather than as bitmaps, so that each can be
// drawn sharply at whatever device pixel ratio the screen has.
class TImageList {
public:
    // The colour of logical pixel (x, y), counted from 0 at the top left.
    using Picture = std::function<QRgb(int x, int y)>;

    TImageList(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(pictures_.size()); }

    void Add(Picture picture);

    // Each device pixel takes the colour of the logical pixel it lies in, so edges stay hard at
    // fractional ratios too. The pixmap carries the ratio; at ratio 1 it is Width x Height.
    // An index outside the list gives a null pixmap. Each picture is drawn once per ratio and then
    // shared by everyone who asks for it.
    QPixmap Draw(int index, qreal devicePixelRatio) const;

private:
    struct Drawn {
        qreal devicePixelRatio;
        std::vector<QPixmap> pixmaps; // null until first asked for
    };

    QPixmap Render(const Picture& picture, qreal devicePixelRatio) const;

    int width_;
    int height_;
    std::vector<Picture> pictures_;
    mutable std::vector<Drawn> drawn_; // filled by Draw as pictures are asked for
};
