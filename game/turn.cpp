/*
 * Previews and removes a group of equal-coloured tiles and keeps the score. Both ways mark the
 * group first, which sets GroupSize, and clear the marks before they return, since MarkGroup stops
 * at a marked cell. PreviewText reads the GroupSize that the last marking left.
 */
#include "game_state.h"

namespace {

constexpr std::int32_t BoardClearBonus = 1000;

} // namespace

bool GameState::PreviewGroup(int n) {
    if (!MarkPlayableGroup(n)) {
        return false;
    }
    ClearMarks();
    return true;
}

std::string GameState::PreviewText() const {
    // Appended rather than put in front of a number: GCC 12 falsely warns of overlapping copies there.
    std::string text = " ";
    text += std::to_string(GroupSize * GroupSize) + " Punkte ( " + std::to_string(GroupSize) + " Felder )";
    return text;
}

bool GameState::RemoveGroup(int n) {
    if (!MarkPlayableGroup(n)) {
        return false;
    }
    for (int i = 1; i <= Grid::CellCount; ++i) {
        if (Board[i].Marked) {
            Board[i].Color = 0;
        }
    }
    CollapseBoard();
    ClearMarks();
    Remaining -= GroupSize;
    Score += GroupSize * GroupSize;
    return true;
}

// True when the board is empty or no move is left; the bonus goes to an empty board alone.
bool GameState::FinishRemoval() {
    if (Remaining == 0) {
        Score += BoardClearBonus;
        return true;
    }
    return !MovesLeft();
}

bool GameState::MarkPlayableGroup(int n) {
    if (!HasPartner(n)) {
        return false;
    }
    GroupSize = 0;
    MarkGroup(n);
    return true;
}

void GameState::ClearMarks() {
    for (int n = 1; n <= Grid::CellCount; ++n) {
        Board[n].Marked = false;
    }
}
