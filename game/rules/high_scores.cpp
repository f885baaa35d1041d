/*
 * Ranks scores and passes the tables to and from the score file. A placed entry goes into the
 * table in memory and also to the list of unsaved entries, so that a later save can merge it into
 * tables another window left.
 */
#include "game_state.h"
#include "windows1252.h"

#include <algorithm>

namespace {

bool IsLevel(std::int32_t level) {
    return level >= 1 && level <= LevelCount;
}

} // namespace

// The entry lands once, even in a table from a file that holds negative points.
bool InsertEntry(HighScoreTable& table, const HighScoreEntry& entry) {
    const auto rank = std::find_if(table.begin(), table.end(),
                                   [&](const HighScoreEntry& e) { return e.Points < entry.Points; });
    if (rank == table.end()) {
        return false;
    }
    // With points 50, 40, 40, 20, 10, a new 40 takes the fourth rank: 20 moves to the fifth and 10
    // drops off.
    std::move_backward(rank, table.end() - 1, table.end());
    *rank = entry;
    return true;
}

// An equal score does not qualify.
bool GameState::IsHighScore() const {
    return IsLevel(level_) && score_ > highScores_[level_ - 1].back().Points;
}

void GameState::InsertScore(const std::string& name) {
    if (!IsLevel(level_)) {
        return;
    }
    std::string cut = Utf8ToWindows1252(name);
    // Cut after the conversion, so the limit counts Windows-1252 bytes and splits no UTF-8
    // sequence.
    cut.resize(std::min(cut.size(), HighScoreEntry::MaxNameLength));
    const HighScoreEntry entry{cut, score_};
    if (InsertEntry(highScores_[level_ - 1], entry)) {
        scoreFile_.Placed(level_, entry);
        score_ = 0;
    }
}

std::optional<ScoreFileError> GameState::InitScores() {
    return scoreFile_.Load(highScores_);
}

std::optional<ScoreFileError> GameState::SaveScores() {
    return scoreFile_.Save(highScores_);
}
