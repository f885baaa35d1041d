/*
 * Plays a turn on a group of tiles: it is marked and counted, then either just measured or emptied
 * and scored. Preview and removal both clear the marks before they return, while the count stays
 * in groupSize_.
 */
#include "game_state.h"

std::optional<std::int32_t> GameState::PreviewGroup(int n) {
    if (!MarkPlayableGroup(n)) {
        return std::nullopt;
    }
    ClearMarks();
    return groupSize_;
}

std::int32_t GameState::GroupPoints(std::int32_t groupSize) {
    return groupSize * groupSize;
}

std::string GameState::PreviewText(std::int32_t groupSize) {
    // Appended rather than put in front of a number: GCC 12 falsely warns of overlapping copies there.
    std::string text = " ";
    text += std::to_string(GroupPoints(groupSize)) + " Punkte ( " + std::to_string(groupSize) + " Felder )";
    return text;
}

bool GameState::RemoveGroup(int n) {
    if (!MarkPlayableGroup(n)) {
        return false;
    }
    for (int i = 1; i <= Grid::CellCount; ++i) {
        if (board_[i].Marked) {
            board_[i].Color = 0;
        }
    }
    // The collapse moves colours and leaves marks at their cells, so the marks can be cleared
    // after it.
    CollapseBoard();
    ClearMarks();
    remaining_ -= groupSize_;
    score_ += GroupPoints(groupSize_);
    return true;
}

bool GameState::FinishRemoval() {
    if (remaining_ == 0) {
        score_ += BoardClearBonus;
        return true;
    }
    return !MovesLeft();
}

bool GameState::MarkPlayableGroup(int n) {
    if (!HasPartner(n)) {
        return false;
    }
    // MarkGroup adds to the count and stops at marked cells, so it needs a count of 0 and a board
    // without marks.
    groupSize_ = 0;
    MarkGroup(n);
    return true;
}

void GameState::ClearMarks() {
    for (int n = 1; n <= Grid::CellCount; ++n) {
        board_[n].Marked = false;
    }
}
