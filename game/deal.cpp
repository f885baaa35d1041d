/*
 * Starts a game on a randomly coloured board; the generator is seeded once, at construction, and
 * each deal continues its sequence.
 */
#include "game_state.h"

#include <chrono>

GameState::GameState()
    : GameState(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

GameState::GameState(std::uint32_t seed)
    : random_(seed) {}

void GameState::Deal(int level) {
    Remaining = Grid::CellCount;
    Score = 0;
    GroupSize = 0;
    Level = level;
    // Level + 3 colours: 4, 5 or 6.
    std::uniform_int_distribution<std::int32_t> color(1, Level + 3);
    // Cells count from 1, so index 0 is not dealt.
    for (int n = 1; n <= Grid::CellCount; ++n) {
        Board[n] = Cell{color(random_), false};
    }
}
