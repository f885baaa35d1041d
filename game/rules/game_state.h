#pragma once

#include "grid.h"
#include "high_score_entry.h"
#include "high_score_file.h"
#include "score_file_error.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>

// The game in progress and the high score tables. The main window owns the one instance; every rule
// works on it directly and takes at most a cell number or a name. Everything can be read, and changes
// only through the procedures, so the board and the counters agree between turns. The procedures are
// grouped by the file that defines them.
class GameState {
public:
    const Grid& Board() const { return board_; }
    // 1 to LevelCount, see LevelNames; also picks the high score table.
    std::int32_t Level() const { return level_; }
    // Points of the current game.
    std::int32_t Score() const { return score_; }
    // Non-empty cells.
    std::int32_t Remaining() const { return remaining_; }
    // Cells of the group marked last.
    std::int32_t GroupSize() const { return groupSize_; }
    const HighScoreTables& HighScores() const { return highScores_; }

    // deal.cpp

    // Seeds the deal from the clock.
    GameState();
    // A fixed seed, for repeatable deals.
    explicit GameState(std::uint32_t seed);
    // A new game at the given level; never looks at whether the board can be played.
    void Deal(int level);

    // tile_groups.cpp

    bool HasPartner(int n) const;

    // board_collapse.cpp

    // Lets tiles fall into gaps, then closes empty columns from the right. Moves colours only, so a
    // settled board stays as it is.
    void CollapseBoard();
    bool MovesLeft() const;

    // turn.cpp: the steps of a turn, in the order the main window calls them around its refresh
    // and dialogs.

    // The size of the group at n, leaving the board as it was; none when n cannot be played.
    std::optional<std::int32_t> PreviewGroup(int n);
    // What clearing the whole board adds to the score.
    static constexpr std::int32_t BoardClearBonus = 1000;
    // What a group of that size scores: its size squared.
    static std::int32_t GroupPoints(std::int32_t groupSize);
    // The status text for a group of that size, e.g. " 9 Punkte ( 3 Felder )".
    static std::string PreviewText(std::int32_t groupSize);
    // Empties the group at n, collapses the board and scores the group; false when n cannot be played.
    bool RemoveGroup(int n);
    // Called once the board shows a removal: adds the board-clear bonus; true when the game is over.
    bool FinishRemoval();

    // high_scores.cpp

    bool IsHighScore() const;
    // name is UTF-8 as typed; it is stored as its first HighScoreEntry::MaxNameLength Windows-1252
    // characters. Score becomes 0.
    void InsertScore(const std::string& name);
    // Loads the tables from "scores.dat" in the working directory, see HighScoreFile::Load.
    [[nodiscard]] std::optional<ScoreFileError> InitScores();
    // Replaces "scores.dat" with the tables, see HighScoreFile::Save.
    [[nodiscard]] std::optional<ScoreFileError> SaveScores();

private:
    // Tests put a state into positions that play would take long to reach (tests/support/game_state_setup.h).
    friend class GameStateSetup;

    // tile_groups.cpp

    // Marks the group containing n and adds its newly marked cells to GroupSize.
    void MarkGroup(int n);

    // turn.cpp

    // Marks and counts the group at n when n can be played; a cell without a partner is left alone.
    bool MarkPlayableGroup(int n);
    void ClearMarks();

    Grid board_;
    std::int32_t level_ = 0;
    std::int32_t score_ = 0;
    std::int32_t remaining_ = 0;
    std::int32_t groupSize_ = 0;
    HighScoreTables highScores_{};

    HighScoreFile scoreFile_;
    std::mt19937 random_; // draws the deal's colours
};
