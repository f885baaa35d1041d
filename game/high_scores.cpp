#include "game_state.h"
#include "score_file.h"
#include "windows1252.h"

#include <algorithm>

namespace {

bool IsLevel(std::int32_t level) {
    return level >= 1 && level <= LevelCount;
}

// The entry lands at the first rank with strictly fewer points, so equal entries stay ahead of it,
// and it lands once, even in a table from a file that holds negative points.
bool PlaceEntry(HighScoreTable& table, const HighScoreEntry& entry) {
    const auto rank =
        std::ranges::find_if(table, [&](const HighScoreEntry& e) { return e.Points < entry.Points; });
    if (rank == table.end()) {
        return false;
    }
    std::move_backward(rank, table.end() - 1, table.end());
    *rank = entry;
    return true;
}

} // namespace

// An equal score does not qualify.
bool GameState::IsHighScore() const {
    return IsLevel(Level) && Score > HighScores[Level - 1].back().Points;
}

void GameState::InsertScore(const std::string& name) {
    if (!IsLevel(Level)) {
        return;
    }
    std::string cut = Utf8ToWindows1252(name);
    cut.resize(std::min(cut.size(), HighScoreEntry::MaxNameLength));
    const HighScoreEntry entry{cut, Score};
    if (PlaceEntry(HighScores[Level - 1], entry)) {
        unsavedEntries_.emplace_back(Level, entry);
        Score = 0;
    }
}

std::optional<ScoreFileError> GameState::InitScores() {
    auto error = ScoreFile::Load(ScoreFile::FileName, HighScores);
    scoresOnDisk_ = HighScores;
    return error;
}

// With one window the file holds what this one last saw, and the tables are saved as they are.
HighScoreTables GameState::MergedScores(const std::optional<HighScoreTables>& onDisk) const {
    if (!onDisk || *onDisk == scoresOnDisk_) {
        return HighScores;
    }
    HighScoreTables merged = *onDisk;
    for (const auto& [level, entry] : unsavedEntries_) {
        PlaceEntry(merged[level - 1], entry);
    }
    return merged;
}

std::optional<ScoreFileError> GameState::SaveScores() {
    auto error = ScoreFile::Save(ScoreFile::FileName, [&](const std::optional<HighScoreTables>& onDisk) {
        HighScores = MergedScores(onDisk);
        return HighScores;
    });
    if (!error) {
        scoresOnDisk_ = HighScores;
        unsavedEntries_.clear();
    }
    return error;
}
