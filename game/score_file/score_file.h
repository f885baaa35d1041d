#pragma once

#include "high_score_entry.h"
#include "score_file_error.h"

#include <array>
#include <chrono>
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

// Reads the tables in file order. A file that cannot be opened, or is no regular file, leaves them
// untouched and is no error; another user's link on the way is refused as "File access denied".
// A record that cannot be read in full stops the reading, keeping the entries read before it.
[[nodiscard]] std::optional<ScoreFileError> Read(const std::filesystem::path& file, HighScoreTables& tables);
// What the game does at start: makes the file of default entries where nothing has its name, then
// reads it. A file that cannot be made is skipped without an error.
[[nodiscard]] std::optional<ScoreFileError> Load(const std::filesystem::path& file, HighScoreTables& tables);

// What a save writes, given the tables the file holds at that moment: none when it is missing or short.
using Merge = std::function<HighScoreTables(const std::optional<HighScoreTables>& onDisk)>;

// How long a whole save waits, for locks and for files changed under it, before it gives up with
// "File in use": the window waits for the save, and anyone who may read the file may lock it.
constexpr std::chrono::milliseconds Patience{2000};

// Replaces the content of `file` with what `merge` makes of it, while every other save waits (for
// Patience at most). The tables go to a new file beside the one that the
// player's links name, flushed to disk and renamed over it, so that an interruption leaves the old
// file or the new one whole; only where the directory takes no new file, or someone holds the file
// so that no rename can replace it, is the file itself rewritten, and only when it is the player's
// own where no one else may move names. A read-only file, another user's link and anything but a
// regular file are never written. Once the new tables are in place the save has succeeded, however
// long the flush of the directory takes after the deadline.
[[nodiscard]] std::optional<ScoreFileError> Save(const std::filesystem::path& file, const Merge& merge);
// Saves `tables` whatever the file holds.
[[nodiscard]] std::optional<ScoreFileError> Write(const std::filesystem::path& file,
                                                  const HighScoreTables& tables);
// Makes a new `file` holding `tables`. A file that another process made meanwhile is kept, and that
// is no error; any other failure is, since then no file is there.
[[nodiscard]] std::optional<ScoreFileError> Create(const std::filesystem::path& file,
                                                   const HighScoreTables& tables);

} // namespace ScoreFile
