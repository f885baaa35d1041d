/*
 * Gives the score file tests plain access to files through the standard library, and score tables
 * with predictable contents to save and compare.
 */
#include "score_file_test_files.h"

#include "score_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace TestFiles {

// A file that cannot be opened reads as empty, without an error.
Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Listing(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of a directory iteration is unspecified; sorting lets callers compare whole lists.
    std::ranges::sort(names);
    return names;
}

HighScoreTables Filled(const std::string& name, std::int32_t points) {
    HighScoreTables tables;
    for (HighScoreTable& table : tables) {
        for (HighScoreEntry& entry : table) {
            // The count runs on across the tables: from 40, the first table gets 40 to 44 and the
            // second starts at 45.
            entry = {name, points++};
        }
    }
    return tables;
}

// These bytes come from the game's own Serialize, so matching them shows that a save stored its
// output whole, not that the layout is right.
Bytes Saved(const HighScoreTables& tables) {
    const ScoreFile::Contents contents = ScoreFile::Serialize(tables);
    return Bytes(contents.begin(), contents.end());
}

} // namespace TestFiles
