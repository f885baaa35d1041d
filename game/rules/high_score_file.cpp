/*
 * Settles what a save writes when the file may have changed since it was last seen. Load keeps a
 * snapshot of the tables, Placed lists entries added afterwards, and Save compares the snapshot
 * with the file's present tables to pick the caller's tables or a merge.
 */
#include "high_score_file.h"
#include "score_file.h"

std::optional<ScoreFileError> HighScoreFile::Load(HighScoreTables& tables) {
    auto error = ScoreFile::Load(ScoreFile::FileName, tables);
    scoresOnDisk_ = tables;
    return error;
}

void HighScoreFile::Placed(std::int32_t level, const HighScoreEntry& entry) {
    unsavedEntries_.emplace_back(level, entry);
}

// With one window the file holds what this one last saw, and the tables are saved as they are.
HighScoreTables HighScoreFile::MergedScores(const HighScoreTables& tables,
                                            const std::optional<HighScoreTables>& onDisk) const {
    if (!onDisk || *onDisk == scoresOnDisk_) {
        return tables;
    }
    HighScoreTables merged = *onDisk;
    for (const auto& [level, entry] : unsavedEntries_) {
        InsertEntry(merged[level - 1], entry);
    }
    return merged;
}

std::optional<ScoreFileError> HighScoreFile::Save(HighScoreTables& tables) {
    auto error = ScoreFile::Save(ScoreFile::FileName, [&](const std::optional<HighScoreTables>& onDisk) {
        tables = MergedScores(tables, onDisk);
        return tables;
    });
    // After a failure the snapshot and the list stay, so the next save can start from the file's
    // tables again and insert each entry once.
    if (!error) {
        scoresOnDisk_ = tables;
        unsavedEntries_.clear();
    }
    return error;
}
