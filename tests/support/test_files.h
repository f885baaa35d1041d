#pragma once

#include "high_score_entry.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Files as the score file tests see them, read and written without the game's own code.
namespace TestFiles {

using Bytes = std::vector<unsigned char>;

// A record as the file holds it: the length byte, the name, filler and little-endian points.
Bytes Record(unsigned char length, const std::string& name, std::int32_t points);
Bytes Repeated(const Bytes& record, int count);
// "------------" with 0 points; fifteen of them are the file a first start writes.
extern const Bytes DefaultRecord;

Bytes Read(const std::filesystem::path& file);
void Write(const std::filesystem::path& file, const Bytes& bytes);
// The temporary file's name that a save of the player numbered `player` tries first, and so the
// one it leaves when it is killed.
std::string LeftoverName(unsigned player);
// The names in `directory`, sorted.
std::vector<std::string> Listing(const std::filesystem::path& directory = ".");

// Fifteen entries of `name`, their points counting up from `points`.
HighScoreTables Filled(const std::string& name, std::int32_t points);
// What the game saves for `tables`.
Bytes Saved(const HighScoreTables& tables);

} // namespace TestFiles
