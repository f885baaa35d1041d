#pragma once

#include "high_score_entry.h"
#include "score_file_error.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The high score tables' link to "scores.dat" in the working directory. It remembers what the file
// held when this window last loaded or saved it, and the entries placed since, so that a save finds
// out whether another window of the game saved meanwhile and keeps both windows' entries.
class HighScoreFile {
public:
    // Loads `tables` from the file, creating the default file first when there is none. A file that
    // cannot be opened or created is skipped without an error.
    [[nodiscard]] std::optional<ScoreFileError> Load(HighScoreTables& tables);
    // Notes an entry that the insertion rule placed into the table of `level`.
    void Placed(std::int32_t level, const HighScoreEntry& entry);
    // Replaces the file with `tables` in one step; on failure the old file stays whole. When another
    // window saved meanwhile, the entries placed since the last load or save go into the tables it
    // left, and those become `tables`.
    [[nodiscard]] std::optional<ScoreFileError> Save(HighScoreTables& tables);

private:
    // The tables to save, given what the file holds now.
    HighScoreTables MergedScores(const HighScoreTables& tables,
                                 const std::optional<HighScoreTables>& onDisk) const;

    // Another window's save shows as a difference between this and what the file holds.
    HighScoreTables scoresOnDisk_{};
    std::vector<std::pair<std::int32_t, HighScoreEntry>> unsavedEntries_;
};
