/*
 * Builds score file bytes by hand and reads, writes and lists files, so tests can compare what is
 * on disk with what they expect. Saved is the exception: it takes its bytes from
 * ScoreFile::Serialize.
 */
#include "test_files.h"

#include "score_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace TestFiles {

// Byte 0 is the length, the name starts at 1 and the points fill 16 to 19, so a name of up to 15
// characters stays clear of them. `length` is stored as given, even where it differs from the
// name's size.
Bytes Record(unsigned char length, const std::string& name, std::int32_t points) {
    Bytes record(20, 0);
    record[0] = length;
    std::copy(name.begin(), name.end(), record.begin() + 1);
    for (int i = 0; i < 4; ++i) {
        // The lowest byte comes first: 258 is stored as 2, 1, 0, 0, and -1 as four bytes of 255.
        record[16 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(points) >> (8 * i));
    }
    return record;
}

Bytes Repeated(const Bytes& record, int count) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

const Bytes DefaultRecord = Record(12, "------------", 0);

Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string LeftoverName(unsigned player) {
    // Eight hexadecimal digits and the closing null: player 65534 gives "0000fffe".
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", player);
    return std::string(ScoreFile::FileName) + "." + tag + ".new";
}

std::vector<std::string> Listing(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so sorting makes listings comparable.
    std::ranges::sort(names);
    return names;
}

HighScoreTables Filled(const std::string& name, std::int32_t points) {
    HighScoreTables tables;
    for (HighScoreTable& table : tables) {
        for (HighScoreEntry& entry : table) {
            entry = {name, points++};
        }
    }
    return tables;
}

Bytes Saved(const HighScoreTables& tables) {
    const ScoreFile::Contents contents = ScoreFile::Serialize(tables);
    return Bytes(contents.begin(), contents.end());
}

} // namespace TestFiles
