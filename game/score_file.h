#pragma once

#include "high_score_entry.h"
#include "score_file_error.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>

// "scores.dat": no header, 15 records of 20 bytes, the three tables one after another.
// A record is a length byte, 12 name bytes (Windows-1252), 3 filler bytes and the points,
// signed 32-bit little-endian.
namespace ScoreFile {

constexpr const char* FileName = "scores.dat";
constexpr std::size_t RecordSize = 20;
constexpr std::size_t RecordCount = LevelCount * RanksPerLevel;
constexpr std::size_t FileSize = RecordSize * RecordCount;

using Record = std::array<unsigned char, RecordSize>;

Record Encode(const HighScoreEntry& entry);
// A length byte above 12 reads as 12.
HighScoreEntry Decode(const Record& record);

// Fifteen entries "------------" with 0 points: what a first start writes.
HighScoreTables Defaults();

// Reads the tables in file order. A file that cannot be opened leaves them untouched and is no
// error; a record that cannot be read in full stops the reading, keeping the entries read before it.
[[nodiscard]] std::optional<ScoreFileError> Read(const std::filesystem::path& file, HighScoreTables& tables);

// Writes a sibling temporary file, flushes it to disk and renames it over `file`, so that a failure
// or an interruption at any point leaves the old file whole. A read-only `file` is never replaced.
[[nodiscard]] std::optional<ScoreFileError> Write(const std::filesystem::path& file,
                                                  const HighScoreTables& tables);

} // namespace ScoreFile
