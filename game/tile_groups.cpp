#include "game_state.h"

bool GameState::HasPartner(int n) const {
    const std::int32_t color = Board[n].Color;
    if (color == 0) {
        return false;
    }
    return (Grid::HasAbove(n) && Board[n - Grid::Columns].Color == color) ||
           (Grid::HasBelow(n) && Board[n + Grid::Columns].Color == color) ||
           (Grid::HasLeft(n) && Board[n - 1].Color == color) ||
           (Grid::HasRight(n) && Board[n + 1].Color == color);
}

// Depth-first: a cell is marked before its neighbours are visited, so each is counted once
// and the recursion is at most 240 calls deep.
void GameState::MarkGroup(int n) {
    if (Board[n].Marked) {
        return;
    }
    Board[n].Marked = true;
    ++GroupSize;
    const std::int32_t color = Board[n].Color;
    if (Grid::HasAbove(n) && Board[n - Grid::Columns].Color == color) {
        MarkGroup(n - Grid::Columns);
    }
    if (Grid::HasBelow(n) && Board[n + Grid::Columns].Color == color) {
        MarkGroup(n + Grid::Columns);
    }
    if (Grid::HasLeft(n) && Board[n - 1].Color == color) {
        MarkGroup(n - 1);
    }
    if (Grid::HasRight(n) && Board[n + 1].Color == color) {
        MarkGroup(n + 1);
    }
}
