#pragma once

#include "game_state.h"

// Puts a game into a position that play would take long to reach: a board written out, a game at a
// given score, tables with given entries. Everything else a test does to a game goes through the
// rules' own procedures.
class GameStateSetup {
public:
    // The board as given, with its tiles counted into Remaining, as a turn would leave them.
    static void SetBoard(GameState& state, const Grid& board) {
        state.board_ = board;
        state.remaining_ = 0;
        for (int n = 1; n <= Grid::CellCount; ++n) {
            state.remaining_ += board[n].Color != 0;
        }
    }
    // A game of `level` that has reached `score`, as when it ends.
    static void SetGame(GameState& state, int level, std::int32_t score) {
        state.level_ = level;
        state.score_ = score;
    }
    // The tables as given, as if a file had held them.
    static void SetHighScores(GameState& state, const HighScoreTables& tables) { state.highScores_ = tables; }
    // The tables as `change` leaves them, e.g. [](HighScoreTables& t) { t[1][4].Points = 4; }.
    template <typename Change> static void ChangeHighScores(GameState& state, Change change) {
        change(state.highScores_);
    }
};
