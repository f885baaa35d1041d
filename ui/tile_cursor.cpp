/*
 * Keeps one current cell and draws a frame over it on a widget that covers the whole board. Steps
 * go through MoveTo, which repaints the old and the new tile and then emits Moved. An event filter
 * on the board panel shows and hides the widget with the focus.
 */
#include "tile_cursor.h"

#include "grid.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TTileCursor::TTileCursor(QWidget* boardPanel, const QPoint& origin, int tileSize)
    : QWidget(boardPanel)
    , tileSize_(tileSize)
    , cell_(Grid::CellCount - Grid::Columns + 1) {
    setObjectName("TileCursor");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(QRect(origin, QSize(Grid::Columns * tileSize, Grid::Rows * tileSize)));
    // The filter sees only later changes, so a focus the panel already has is taken up here.
    setVisible(boardPanel->hasFocus());
    boardPanel->installEventFilter(this);
}

void TTileCursor::MoveBy(int columns, int rows) {
    // Row and column are clamped separately, so a diagonal step at an edge still moves along it.
    const int row = std::clamp(Grid::Row(cell_) + rows, 0, Grid::Rows - 1);
    const int column = std::clamp(Grid::Column(cell_) + columns, 0, Grid::Columns - 1);
    MoveTo(Grid::CellAt(row, column));
}

void TTileCursor::MoveTo(int cell) {
    if (cell == cell_) {
        return;
    }
    update(TileRect(cell_));
    // Changed between the two updates, as both tiles need repainting, and before Moved, so that a
    // slot reading Cell() gets the new cell.
    cell_ = cell;
    update(TileRect(cell_));
    emit Moved(cell_);
}

// Follows the panel's focus; a window that loses its activation takes the focus with it.
bool TTileCursor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        setVisible(event->type() == QEvent::FocusIn);
    }
    return false;
}

void TTileCursor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawCursorFrame(painter, TileRect(cell_));
}

QRect TTileCursor::TileRect(int cell) const {
    return {Grid::Column(cell) * tileSize_, Grid::Row(cell) * tileSize_, tileSize_, tileSize_};
}

void DrawCursorFrame(QPainter& painter, const QRect& tile) {
    const qreal ratio = painter.deviceTransform().m11();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // From here on one unit is one device pixel, so every edge falls on a whole pixel.
    painter.scale(1 / ratio, 1 / ratio);
    const auto device = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
    // The edges are rounded, not the width, so adjoining tiles neither overlap nor leave a gap: at
    // ratio 1.5 a tile 25 wide at 25 spans pixels 38 to 74, and the next starts at 75.
    QRect ring(QPoint(device(tile.left()), device(tile.top())),
               QPoint(device(tile.left() + tile.width()) - 1, device(tile.top() + tile.height()) - 1));
    const int line = std::max(1, static_cast<int>(std::lround(CursorLineWidth * ratio)));
    for (const QColor& color : {QColor(Qt::white), QColor(Qt::black)}) {
        const QRect inner = ring.adjusted(line, line, -line, -line);
        painter.fillRect(QRect(ring.topLeft(), QSize(ring.width(), line)), color);
        painter.fillRect(QRect(QPoint(ring.left(), inner.bottom() + 1), QSize(ring.width(), line)), color);
        // The side bars span only the inner height, since the top and bottom ones already fill the
        // corners.
        painter.fillRect(QRect(QPoint(ring.left(), inner.top()), QSize(line, inner.height())), color);
        painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QSize(line, inner.height())), color);
        ring = inner;
    }
    painter.restore();
}
