#include "game_state.h"

bool GameState::HasPartner(int n) const {
    const std::int32_t color = board_[n].Color;
    if (color == 0) {
        return false;
    }
    return (Grid::HasAbove(n) && board_[n - Grid::Columns].Color == color) ||
           (Grid::HasBelow(n) && board_[n + Grid::Columns].Color == color) ||
           (Grid::HasLeft(n) && board_[n - 1].Color == color) ||
           (Grid::HasRight(n) && board_[n + 1].Color == color);
}

// Depth-first: a cell is marked before its neighbours are visited, so each is counted once
// and the recursion is at most 240 calls deep.
void GameState::MarkGroup(int n) {
    if (board_[n].Marked) {
        return;
    }
    board_[n].Marked = true;
    ++groupSize_;
    const std::int32_t color = board_[n].Color;
    if (Grid::HasAbove(n) && board_[n - Grid::Columns].Color == color) {
        MarkGroup(n - Grid::Columns);
    }
    if (Grid::HasBelow(n) && board_[n + Grid::Columns].Color == color) {
        MarkGroup(n + Grid::Columns);
    }
    if (Grid::HasLeft(n) && board_[n - 1].Color == color) {
        MarkGroup(n - 1);
    }
    if (Grid::HasRight(n) && board_[n + 1].Color == color) {
        MarkGroup(n + 1);
    }
}
