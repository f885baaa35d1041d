/*
 * Makes score files as starting inputs for the fuzzer. Two are saved by ScoreFile::Write, one from
 * the default tables and one from tables filled through GameState. Their bytes are read back, and
 * the damaged files are cut, lengthened or patched copies of those bytes, so the two saves come
 * first.
 */
#include "game_state_setup.h"
#include "score_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<char>;

// Real entries, typed in UTF-8 as the name prompt delivers them.
HighScoreTables Played() {
    GameState state(1);
    GameStateSetup::SetHighScores(state, ScoreFile::Defaults());
    const struct {
        int level;
        const char* name;
        std::int32_t score;
    } games[] = {
        {1, "Jürgen", 1013}, {1, "Zoë Ärger-Öße", 70000}, {2, "", 4}, {3, "€uro", 2147483647}, {3, "Ute", 9},
    };
    // InsertScore takes only the name, so level and points must be set in the state before each
    // call.
    for (const auto& game : games) {
        GameStateSetup::SetGame(state, game.level, game.score);
        state.InsertScore(game.name);
    }
    // A copy of the tables, so the negative score goes into level 2's last rank without passing
    // through InsertScore.
    HighScoreTables tables = state.HighScores();
    tables[1][4].Points = -5;
    return tables;
}

Bytes Saved(const fs::path& file, const HighScoreTables& tables) {
    if (ScoreFile::Write(file, tables)) {
        throw std::runtime_error("cannot write " + file.string());
    }
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// Writes the fuzzer's seed files into the given directory (tests/fuzz/seeds): files the game itself
// saves, and the damaged forms a score file can take on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const fs::path directory = argv[1];
    const Bytes defaults = Saved(directory / "default.dat", ScoreFile::Defaults());
    const Bytes played = Saved(directory / "played.dat", Played());

    // Seven whole records of 20 bytes and seven bytes of the eighth.
    Put(directory / "short.dat", Bytes(played.begin(), played.begin() + 147));
    Bytes longer = played;
    // One whole record and 13 bytes of another follow the 300 bytes of a full file.
    longer.insert(longer.end(), defaults.begin(), defaults.begin() + 33);
    Put(directory / "long.dat", longer);
    Bytes odd = defaults;
    const struct {
        std::size_t record;
        unsigned char length;
    } lengths[] = {{1, 13}, {6, 200}, {14, 255}};
    for (const auto& [record, length] : lengths) {
        // The length is a record's first byte: record 6 starts at byte 120 and now claims 200
        // characters where 12 fit.
        odd[record * ScoreFile::RecordSize] = static_cast<char>(length);
    }
    Put(directory / "odd-lengths.dat", odd);
    return 0;
}
