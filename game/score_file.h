#pragma once

#include "high_score_entry.h"
#include "score_file_error.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <system_error>

// "scores.dat": no header, 15 records of 20 bytes, the three tables one after another.
// A record is a length byte, 12 name bytes (Windows-1252), 3 filler bytes and the points,
// signed 32-bit little-endian.
namespace ScoreFile {

constexpr const char* FileName = "scores.dat";
constexpr std::size_t RecordSize = 20;
constexpr std::size_t RecordCount = LevelCount * RanksPerLevel;
constexpr std::size_t FileSize = RecordSize * RecordCount;

using Record = std::array<unsigned char, RecordSize>;
using Contents = std::array<unsigned char, FileSize>;

Record Encode(const HighScoreEntry& entry);
// A length byte above 12 reads as 12.
HighScoreEntry Decode(const Record& record);

// Fifteen entries "------------" with 0 points: what a first start writes.
HighScoreTables Defaults();

Contents Serialize(const HighScoreTables& tables);
// The tables that the first 300 bytes hold; none when there are fewer.
std::optional<HighScoreTables> Parse(std::span<const unsigned char> bytes);

// A failure of the file system in the words the player is shown.
ScoreFileError ErrorFrom(std::error_code code);

// Reads the tables in file order. A file that cannot be opened leaves them untouched and is no
// error; a record that cannot be read in full stops the reading, keeping the entries read before it.
[[nodiscard]] std::optional<ScoreFileError> Read(const std::filesystem::path& file, HighScoreTables& tables);

// What a save writes, given the tables the file holds at that moment: none when it is missing or short.
using Merge = std::function<HighScoreTables(const std::optional<HighScoreTables>& onDisk)>;

// Replaces the content of `file` with what `merge` makes of it, while every other save waits.
// The tables go to a new file beside the one that a link names, flushed to disk and renamed over it,
// so that an interruption leaves the old file or the new one whole; where no file can be made
// beside it, the 300 bytes are rewritten in place. A read-only file is never replaced.
[[nodiscard]] std::optional<ScoreFileError> Save(const std::filesystem::path& file, const Merge& merge);
// Saves `tables` whatever the file holds.
[[nodiscard]] std::optional<ScoreFileError> Write(const std::filesystem::path& file,
                                                  const HighScoreTables& tables);
// Makes a new `file` holding `tables`. A file that another process made meanwhile is kept, and that
// is no error.
[[nodiscard]] std::optional<ScoreFileError> Create(const std::filesystem::path& file,
                                                   const HighScoreTables& tables);

} // namespace ScoreFile
