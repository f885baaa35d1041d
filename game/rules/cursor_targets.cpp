#include "cursor_targets.h"

#include "game_state.h"

namespace {

// The first cell holding a tile on the way from `from` in steps of `step`, `count` cells long;
// `from` when there is none.
int FirstTile(const Grid& board, int from, int step, int count) {
    for (int i = 0, n = from; i < count; ++i, n += step) {
        if (board[n].Color != 0) {
            return n;
        }
    }
    return from;
}

} // namespace

int FirstTileInRow(const Grid& board, int n) {
    return FirstTile(board, Grid::CellAt(Grid::Row(n), 0), 1, Grid::Columns);
}

int LastTileInRow(const Grid& board, int n) {
    return FirstTile(board, Grid::CellAt(Grid::Row(n), Grid::Columns - 1), -1, Grid::Columns);
}

int TopTileInColumn(const Grid& board, int n) {
    return FirstTile(board, Grid::CellAt(0, Grid::Column(n)), Grid::Columns, Grid::Rows);
}

int BottomTileInColumn(const Grid& board, int n) {
    return FirstTile(board, Grid::CellAt(Grid::Rows - 1, Grid::Column(n)), -Grid::Columns, Grid::Rows);
}

int NextPlayableCell(const GameState& state, int n, int step) {
    for (int i = 1; i < Grid::CellCount; ++i) {
        const int cell = (n - 1 + step * i + Grid::CellCount) % Grid::CellCount + 1;
        if (state.HasPartner(cell)) {
            return cell;
        }
    }
    return n;
}
