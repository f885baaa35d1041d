#include "game_state.h"

#include <utility>

namespace {

// Moves the colour of `from` into `to` and empties `from`; true when a tile moved.
bool MoveColor(Cell& to, Cell& from) {
    to.Color = std::exchange(from.Color, 0);
    return to.Color != 0;
}

bool ColumnIsEmpty(const Grid& board, int column) {
    for (int r = 0; r < Grid::Rows; ++r) {
        if (board[Grid::CellAt(r, column)].Color != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void GameState::CollapseBoard() {
    // Falling: a bottom-up pass lowers everything above a gap by one row.
    for (bool moved = true; moved;) {
        moved = false;
        for (int n = Grid::CellCount; n > Grid::Columns; --n) {
            if (board_[n].Color == 0) {
                moved |= MoveColor(board_[n], board_[n - Grid::Columns]);
            }
        }
    }
    // Closing: a pass shifts every column right of an empty one a place to the left.
    // The rightmost column is only ever a source, so an empty one there ends the loop.
    for (bool moved = true; moved;) {
        moved = false;
        for (int column = 0; column < Grid::Columns - 1; ++column) {
            if (!ColumnIsEmpty(board_, column)) {
                continue;
            }
            for (int r = 0; r < Grid::Rows; ++r) {
                const int n = Grid::CellAt(r, column);
                moved |= MoveColor(board_[n], board_[n + 1]);
            }
        }
    }
}

// Each pair is found from its upper or left member, so only below and right are tested.
bool GameState::MovesLeft() const {
    for (int n = 1; n < Grid::CellCount; ++n) {
        const std::int32_t color = board_[n].Color;
        if (color == 0) {
            continue;
        }
        if ((Grid::HasBelow(n) && board_[n + Grid::Columns].Color == color) ||
            (Grid::HasRight(n) && board_[n + 1].Color == color)) {
            return true;
        }
    }
    return false;
}
