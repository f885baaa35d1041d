#pragma once

#include <QWidget>

class QPainter;
class QRect;

// The keyboard's place on the board: a frame over one tile. It lies over the tiles of its parent,
// the board panel, lets every mouse event through to them and shows only while the panel has the
// keyboard focus, so without the focus the tiles look exactly as they are.
class TTileCursor : public QWidget {
    Q_OBJECT

public:
    // tileSize: the side of one tile; the tiles start at origin within the board panel.
    TTileCursor(QWidget* boardPanel, const QPoint& origin, int tileSize);

    // The cell under the cursor, numbered like the board's; the bottom-left one at first.
    int Cell() const { return cell_; }
    // Moves by whole tiles and stops at the board's edges.
    void MoveBy(int columns, int rows);
    void MoveTo(int cell);

signals:
    void Moved(int cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TileRect(int cell) const;

    int tileSize_;
    int cell_;
};

// The width of each of the frame's rings, in logical pixels.
constexpr int CursorLineWidth = 2;

// A white ring outside a black one, each CursorLineWidth wide and a whole number of device pixels,
// inside the tile's rectangle: on every face, bevel and empty cell one of them stands out all round
// by at least 3:1. Drawn at the painter's device pixel ratio without blending, so the lines stay
// sharp at fractional ratios too.
void DrawCursorFrame(QPainter& painter, const QRect& tile);
