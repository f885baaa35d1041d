#include "game_state.h"
#include "score_file.h"
#include "windows1252.h"

#include <algorithm>
#include <filesystem>

namespace {

bool IsLevel(std::int32_t level) {
    return level >= 1 && level <= LevelCount;
}

} // namespace

// An equal score does not qualify.
bool GameState::IsHighScore() const {
    return IsLevel(Level) && Score > HighScores[Level - 1].back().Points;
}

// The new entry lands at the first rank with strictly fewer points, so equal entries stay ahead;
// setting Score to 0 is what stops the later ranks from taking it again.
void GameState::InsertScore(const std::string& name) {
    if (!IsLevel(Level)) {
        return;
    }
    std::string cut = Utf8ToWindows1252(name);
    cut.resize(std::min(cut.size(), HighScoreEntry::MaxNameLength));
    HighScoreTable& table = HighScores[Level - 1];
    for (auto rank = table.begin(); rank != table.end(); ++rank) {
        if (rank->Points < Score) {
            std::move_backward(rank, table.end() - 1, table.end());
            *rank = HighScoreEntry{cut, Score};
            Score = 0;
        }
    }
}

std::optional<ScoreFileError> GameState::InitScores() {
    const std::filesystem::path file = ScoreFile::FileName;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored) &&
        ScoreFile::Write(file, ScoreFile::Defaults()).has_value()) {
        return std::nullopt; // a file that cannot be created is skipped without a word
    }
    return ScoreFile::Read(file, HighScores);
}

std::optional<ScoreFileError> GameState::SaveScores() const {
    return ScoreFile::Write(ScoreFile::FileName, HighScores);
}
