#include "game_state.h"
#include "score_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::span<const std::uint8_t>;

// A broken promise aborts, so libFuzzer keeps the input that broke it.
void Require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "Broken: %s\n", promise);
        std::abort();
    }
}

void WriteFile(const fs::path& file, Bytes bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "the input can be written to a file");
}

// A name no file can hold, so that an entry left untouched by the reading stands out.
const HighScoreEntry NotRead{"not read from the file", -1};

HighScoreTables Untouched() {
    HighScoreTables tables;
    for (HighScoreTable& table : tables) {
        table.fill(NotRead);
    }
    return tables;
}

// The format read independently of the game's code: the entry that record i holds.
HighScoreEntry Expected(Bytes bytes, std::size_t i) {
    const Bytes record = bytes.subspan(i * ScoreFile::RecordSize, ScoreFile::RecordSize);
    const std::size_t length = std::min<std::size_t>(record[0], 12);
    std::uint32_t points = 0;
    for (int b = 3; b >= 0; --b) {
        points = (points << 8) | record[16 + b];
    }
    return {std::string(record.begin() + 1, record.begin() + 1 + length), static_cast<std::int32_t>(points)};
}

void CheckRead(Bytes bytes) {
    HighScoreTables tables = Untouched();
    const auto error = ScoreFile::Read(ScoreFile::FileName, tables);
    const bool complete = bytes.size() >= ScoreFile::FileSize;
    Require(complete != error.has_value(), "only a file shorter than 300 bytes is an error");
    Require(complete || error->Message == "Read beyond end of file", "a short file reads beyond its end");
    for (std::size_t i = 0; i < ScoreFile::RecordCount; ++i) {
        const HighScoreEntry& entry = tables[i / RanksPerLevel][i % RanksPerLevel];
        const bool read = (i + 1) * ScoreFile::RecordSize <= bytes.size();
        Require(entry == (read ? Expected(bytes, i) : NotRead),
                "every whole record is read as written and nothing after a partial one");
        Require(!read || entry.Name.size() <= HighScoreEntry::MaxNameLength, "no name is longer than 12");
    }
}

// As the program does it: load at start, save after an entry, load at the next start.
void CheckSaveThenLoad(Bytes bytes) {
    GameState loaded(1);
    Require(loaded.InitScores().has_value() == (bytes.size() < ScoreFile::FileSize),
            "the game loads the file as the score file code reads it");
    Require(!loaded.SaveScores().has_value(), "the tables can be saved");
    Require(fs::file_size(ScoreFile::FileName) == ScoreFile::FileSize, "a saved file has 300 bytes");
    GameState reloaded(2);
    Require(!reloaded.InitScores().has_value(), "a saved file loads without an error");
    Require(reloaded.HighScores() == loaded.HighScores(), "a saved file loads as what was saved");
}

} // namespace

// Works in a directory of its own, since the game keeps "scores.dat" in the working directory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const fs::path directory = fs::temp_directory_path() / ("zorbel-fuzz-" + std::to_string(getpid()));
    fs::create_directories(directory);
    fs::current_path(directory);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, size);
    WriteFile(ScoreFile::FileName, bytes);
    CheckRead(bytes);
    CheckSaveThenLoad(bytes);
    return 0;
}
