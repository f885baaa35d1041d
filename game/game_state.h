#pragma once

#include "grid.h"
#include "high_score_entry.h"
#include "score_file_error.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The game in progress and the high score tables. The main window owns the one
// instance; every rule works on it directly and takes at most a cell number or a name.
// The members are grouped by the file that defines them.
class GameState {
public:
    Grid Board;
    std::int32_t Level = 0;     // 1 to LevelCount, see LevelNames; also picks the high score table
    std::int32_t Score = 0;     // points of the current game
    std::int32_t Remaining = 0; // non-empty cells
    std::int32_t GroupSize = 0; // cells of the group marked last
    HighScoreTables HighScores{};

    // deal.cpp

    // Seeds the deal from the clock.
    GameState();
    // A fixed seed, for repeatable deals.
    explicit GameState(std::uint32_t seed);
    // A new game at the given level; never looks at whether the board can be played.
    void Deal(int level);

    // tile_groups.cpp

    bool HasPartner(int n) const;
    // Marks the group containing n and adds its newly marked cells to GroupSize.
    void MarkGroup(int n);

    // board_collapse.cpp

    // Lets tiles fall into gaps, then closes empty columns from the right. Moves colours only.
    void CollapseBoard();
    bool MovesLeft() const;

    // turn.cpp: the steps of a turn, in the order the main window calls them around its refresh
    // and dialogs.

    // Counts the group at n into GroupSize and leaves the board as it was; false when n cannot be played.
    bool PreviewGroup(int n);
    // The status text for the group counted last, e.g. " 9 Punkte ( 3 Felder )".
    std::string PreviewText() const;
    // Empties the group at n, collapses the board and scores the group; false when n cannot be played.
    bool RemoveGroup(int n);
    // Called once the board shows a removal: adds the board-clear bonus; true when the game is over.
    bool FinishRemoval();

    // high_scores.cpp

    bool IsHighScore() const;
    // name is UTF-8 as typed; it is stored as its first 12 Windows-1252 characters. Score becomes 0.
    void InsertScore(const std::string& name);
    // Loads the tables from "scores.dat" in the working directory, creating the default file first
    // when there is none. A file that cannot be opened or created is skipped without an error.
    [[nodiscard]] std::optional<ScoreFileError> InitScores();
    // Replaces "scores.dat" with the tables in one step; on failure the old file stays whole. When
    // another window of the game saved meanwhile, the entries placed here since the last load or
    // save go into the tables it left, and those become HighScores.
    [[nodiscard]] std::optional<ScoreFileError> SaveScores();

private:
    // turn.cpp

    // Marks and counts the group at n when n can be played; a cell without a partner is left alone.
    bool MarkPlayableGroup(int n);
    void ClearMarks();

    // high_scores.cpp

    // The tables to save, given what the file holds now.
    HighScoreTables MergedScores(const std::optional<HighScoreTables>& onDisk) const;

    // What the score file held when this window last loaded or saved it, and the entries, by
    // level, placed since: another window's save shows as a difference between the two files.
    HighScoreTables scoresOnDisk_{};
    std::vector<std::pair<std::int32_t, HighScoreEntry>> unsavedEntries_;

    std::mt19937 random_; // draws the deal's colours
};
