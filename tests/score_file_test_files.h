#pragma once

#include "high_score_entry.h"

#include <filesystem>
#include <string>
#include <vector>

// Files as the score file tests see them, read and written without the game's own code.
namespace TestFiles {

using Bytes = std::vector<unsigned char>;

Bytes Read(const std::filesystem::path& file);
void Write(const std::filesystem::path& file, const Bytes& bytes);
// The names in `directory`, sorted.
std::vector<std::string> Listing(const std::filesystem::path& directory = ".");

// Fifteen entries of `name`, their points counting up from `points`.
HighScoreTables Filled(const std::string& name, std::int32_t points);
// What the game saves for `tables`.
Bytes Saved(const HighScoreTables& tables);

} // namespace TestFiles
