/*
 * Starts a game by resetting the counters and filling the board from one random generator, which
 * runs on from deal to deal, so the seed and the levels dealt fix the series of boards.
 */
#include "game_state.h"

#include <chrono>

GameState::GameState()
    : GameState(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

GameState::GameState(std::uint32_t seed)
    : random_(seed) {}

void GameState::Deal(int level) {
    remaining_ = Grid::CellCount;
    score_ = 0;
    groupSize_ = 0;
    level_ = level;
    // Level + 3 colours: 4, 5 or 6.
    std::uniform_int_distribution<std::int32_t> color(1, level_ + 3);
    for (int n = 1; n <= Grid::CellCount; ++n) {
        board_[n] = Cell{color(random_), false};
    }
}
