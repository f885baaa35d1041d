/*
 * Drives the loading and saving of the score file through GameState and compares the outcome with
 * bytes put together by hand, so the file layout is checked without relying on the code that
 * writes it. Record and Repeated build both the files that are planted and the ones that are
 * expected. Each test has its own scratch directory and state; it plants a file or an obstacle,
 * calls InitScores or SaveScores, then looks at the tables, the reported error and the bytes on
 * disk.
 */
#include "file_bytes.h"
#include "game_state.h"
#include "score_file.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A record is 20 bytes: the length at 0, the name from 1, the points at 16 to 19 with the lowest
// byte first, and zeros between. So 70000 (0x11170) is stored as 70 11 01 00. The length is passed
// separately so that a test can plant one that does not match the name. A name longer than 15
// bytes would run into the points.
Bytes Record(unsigned char length, const std::string& name, std::int32_t points) {
    Bytes record(20, 0);
    record[0] = length;
    std::copy(name.begin(), name.end(), record.begin() + 1);
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned keeps the bit pattern of negative points, so -5 becomes FB FF FF
        // FF.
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

} // namespace

class ScoreFileTest : public ::testing::Test {
protected:
    static void WriteFile(const Bytes& bytes) {
        std::ofstream out("scores.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ScratchDirectory directory_;
    GameState state_{1};
};

TEST_F(ScoreFileTest, firstStartCreatesTheDefaultFileAndLoadsIt) {
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(ReadBytes("scores.dat"), Repeated(DefaultRecord, 15));
    for (const HighScoreTable& table : state_.HighScores) {
        for (const HighScoreEntry& entry : table) {
            EXPECT_EQ(entry, (HighScoreEntry{"------------", 0}));
        }
    }
    EXPECT_FALSE(fs::exists("scores.dat.new"));
}

TEST_F(ScoreFileTest, savesEveryRecordByteForByteAndReadsItBack) {
    state_.HighScores = ScoreFile::Defaults();
    state_.Level = 3;
    state_.Score = 70000;
    state_.InsertScore("Jürgen Müller-Lüdenscheidt");
    state_.HighScores[0][4] = {"", -5};
    ASSERT_FALSE(state_.SaveScores().has_value());

    // The records follow table by table, five to each: four defaults and the nameless entry fill
    // the first table, five defaults the second, and the new entry leads the third. The name is
    // cut after twelve characters, not twelve UTF-8 bytes, and each ü takes a single byte in the
    // file.
    Bytes expected = Repeated(DefaultRecord, 4);
    for (const Bytes& part : {Record(0, "", -5), Repeated(DefaultRecord, 5),
                              Record(12, "J\xFCrgen M\xFClle", 70000), Repeated(DefaultRecord, 4)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(ReadBytes("scores.dat"), expected);

    GameState reloaded(2);
    ASSERT_FALSE(reloaded.InitScores().has_value());
    // Holds only if the state, too, has the shortened name after the save.
    EXPECT_EQ(reloaded.HighScores, state_.HighScores);
}

TEST_F(ScoreFileTest, aLongerFileLoadsItsFirstFifteenRecords) {
    Bytes bytes = Repeated(Record(3, "Ada", 9), 15);
    const Bytes extra = Record(3, "Bob", 1);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    WriteFile(bytes);
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(state_.HighScores[2][4], (HighScoreEntry{"Ada", 9}));
    ASSERT_FALSE(state_.SaveScores().has_value());
    EXPECT_EQ(ReadBytes("scores.dat").size(), 300u) << "the rest disappears at the next save";
}

TEST_F(ScoreFileTest, aShortFileStopsWithAReadErrorAndKeepsWhatWasRead) {
    Bytes bytes = Repeated(Record(3, "Ada", 9), 6);
    // Leaves 113 bytes: five whole records, which fill the first table, and 13 bytes of the sixth,
    // which would be the first entry of the second table.
    bytes.resize(bytes.size() - 7);
    WriteFile(bytes);
    const auto error = state_.InitScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "Read beyond end of file");
    EXPECT_EQ(state_.HighScores[0][4], (HighScoreEntry{"Ada", 9}));
    EXPECT_EQ(state_.HighScores[1][0], HighScoreEntry{}) << "the partial record is not taken";
}

TEST_F(ScoreFileTest, aLengthByteAboveTwelveReadsAsTwelve) {
    Bytes bytes = Repeated(DefaultRecord, 15);
    const Bytes odd = Record(200, "abcdefghijkl", 3);
    // Byte 20 is where the second record starts, so the odd length belongs to entry [0][1].
    std::copy(odd.begin(), odd.end(), bytes.begin() + 20);
    WriteFile(bytes);
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(state_.HighScores[0][1], (HighScoreEntry{"abcdefghijkl", 3}));
}

TEST_F(ScoreFileTest, aReadOnlyFileIsLoadedButNeverReplaced) {
    const Bytes bytes = Repeated(Record(4, "Emil", 40), 15);
    WriteFile(bytes);
    // On POSIX a rename over a file needs write permission for the directory, not for the file, so
    // a save that replaces by renaming has to respect the file's own permission explicitly.
    fs::permissions("scores.dat", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(state_.HighScores[1][2], (HighScoreEntry{"Emil", 40}));

    state_.HighScores[1][2].Points = 41;
    const auto error = state_.SaveScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "File access denied");
    EXPECT_EQ(ReadBytes("scores.dat"), bytes);
}

TEST_F(ScoreFileTest, aFailedSaveReportsItAndLeavesTheOldFileWhole) {
    const Bytes bytes = Repeated(Record(4, "Emil", 40), 15);
    WriteFile(bytes);
    fs::create_directory("scores.dat.new"); // the temporary file cannot be created
    state_.HighScores = ScoreFile::Defaults();
    const auto error = state_.SaveScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->Message.empty());
    EXPECT_EQ(ReadBytes("scores.dat"), bytes);
}

TEST_F(ScoreFileTest, aFileThatCannotBeCreatedIsSkippedWithoutAnError) {
    // With no scores.dat to load, InitScores tries to create one and this directory blocks it. The
    // tables must then stay as they were instead of being reset to the defaults.
    fs::create_directory("scores.dat.new");
    state_.HighScores[0][0] = {"kept", 1};
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_FALSE(fs::exists("scores.dat"));
    EXPECT_EQ(state_.HighScores[0][0], (HighScoreEntry{"kept", 1}));
}

TEST_F(ScoreFileTest, aReadErrorOtherThanTheEndShowsItsCode) {
#ifdef _WIN32
    // There a directory cannot be opened as a file at all, and a file that cannot be opened is skipped.
    GTEST_SKIP() << "Windows has no way to read a directory named scores.dat and fail";
#endif
    // On Linux a directory can be opened for reading and only the read fails, with EISDIR. That
    // gets past the case of a file that cannot be opened, which is skipped silently, and reaches
    // the read error.
    fs::create_directory("scores.dat");
    const auto error = state_.InitScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "I/O error " + std::to_string(EISDIR));
}
