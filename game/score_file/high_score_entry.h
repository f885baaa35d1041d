#pragma once

#include <array>
#include <cstdint>
#include <string>

struct HighScoreEntry {
    static constexpr std::size_t MaxNameLength = 12;

    std::string Name; // Windows-1252 bytes, at most MaxNameLength of them
    std::int32_t Points = 0;

    bool operator==(const HighScoreEntry&) const = default;
};

constexpr int LevelCount = 3;
constexpr int RanksPerLevel = 5;

// What the level choice and the high score tables call levels 1 to LevelCount.
constexpr std::array<const char*, LevelCount> LevelNames{"leicht", "normal", "schwer"};

// Ranked best first; nothing but the insertion rule ever orders it.
using HighScoreTable = std::array<HighScoreEntry, RanksPerLevel>;
using HighScoreTables = std::array<HighScoreTable, LevelCount>;

// The insertion rule: the entry lands at the first rank with strictly fewer points, so equal entries
// stay ahead of it, and the last entry drops off. False when it ranks nowhere.
bool InsertEntry(HighScoreTable& table, const HighScoreEntry& entry);
