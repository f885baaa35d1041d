/*
 * Drives GameState through loading, inserting and saving, and compares scores.dat byte by byte
 * with records built by hand. The file is a plain row of 15 records of 20 bytes: three tables, one
 * per level, with five entries each, so entry [t][e] is record 5 * t + e. The tests feed it short,
 * long, odd and unwritable files, then let two games save in turn to show that a save merges with
 * what the file holds by then. The last test pins the wording of the errors.
 */
#include "game_state_setup.h"
#include "native_directory.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

using TestFiles::Bytes;
using TestFiles::DefaultRecord;
using TestFiles::Record;
using TestFiles::Repeated;

// The directory is declared before the state, so it is constructed first and outlives it.
class ScoreFileTest : public ::testing::Test {
protected:
    ScratchDirectory directory_;
    GameState state_{1};
};

TEST_F(ScoreFileTest, firstStartCreatesTheDefaultFileAndLoadsIt) {
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(TestFiles::Read("scores.dat"), Repeated(DefaultRecord, 15));
    for (const HighScoreTable& table : state_.HighScores()) {
        for (const HighScoreEntry& entry : table) {
            EXPECT_EQ(entry, (HighScoreEntry{"------------", 0}));
        }
    }
    EXPECT_FALSE(fs::exists("scores.dat.new"));
}

TEST_F(ScoreFileTest, savesEveryRecordByteForByteAndReadsItBack) {
    HighScoreTables tables = ScoreFile::Defaults();
    // An empty name and a negative score, the edge values of both fields, in the last entry of the
    // first table, which is record 4.
    tables[0][4] = {"", -5};
    GameStateSetup::SetHighScores(state_, tables);
    // 70000 doesn't fit in 16 bits, so a score cut to two bytes would be caught. Level 3 puts the
    // entry at the top of the third table, record 10.
    GameStateSetup::SetGame(state_, 3, 70000);
    state_.InsertScore("Jürgen Müller-Lüdenscheidt");
    ASSERT_FALSE(state_.SaveScores().has_value());

    // Records in file order: 4 defaults, record 4, 5 defaults, record 10 and 4 defaults, which
    // makes 15. The long name is cut to 12 characters, with each ü stored as the single byte 0xFC.
    Bytes expected = Repeated(DefaultRecord, 4);
    for (const Bytes& part : {Record(0, "", -5), Repeated(DefaultRecord, 5),
                              Record(12, "J\xFCrgen M\xFClle", 70000), Repeated(DefaultRecord, 4)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(TestFiles::Read("scores.dat"), expected);

    GameState reloaded(2);
    ASSERT_FALSE(reloaded.InitScores().has_value());
    // Holds only if the saving state has the name in its cut form as well, since the file can't
    // give back the rest.
    EXPECT_EQ(reloaded.HighScores(), state_.HighScores());
}

TEST_F(ScoreFileTest, aLongerFileLoadsItsFirstFifteenRecords) {
    Bytes bytes = Repeated(Record(3, "Ada", 9), 15);
    const Bytes extra = Record(3, "Bob", 1);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    TestFiles::Write("scores.dat", bytes);
    EXPECT_FALSE(state_.InitScores().has_value());
    // The last entry of the last table is record 2 * 5 + 4 = 14, counted from zero, so the
    // sixteenth record has displaced nothing.
    EXPECT_EQ(state_.HighScores()[2][4], (HighScoreEntry{"Ada", 9}));
    ASSERT_FALSE(state_.SaveScores().has_value());
    EXPECT_EQ(TestFiles::Read("scores.dat").size(), 300u) << "the rest disappears at the next save";
}

TEST_F(ScoreFileTest, aShortFileStopsWithAReadErrorAndKeepsWhatWasRead) {
    Bytes bytes = Repeated(Record(3, "Ada", 9), 6);
    // 6 * 20 - 7 = 113 bytes: five whole records, which fill the first table, and 13 bytes of a
    // sixth, which would have been entry [1][0].
    bytes.resize(bytes.size() - 7);
    TestFiles::Write("scores.dat", bytes);
    const auto error = state_.InitScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "Read beyond end of file");
    EXPECT_EQ(state_.HighScores()[0][4], (HighScoreEntry{"Ada", 9}));
    EXPECT_EQ(state_.HighScores()[1][0], HighScoreEntry{}) << "the partial record is not taken";
}

TEST_F(ScoreFileTest, aLengthByteAboveTwelveReadsAsTwelve) {
    Bytes bytes = Repeated(DefaultRecord, 15);
    const Bytes odd = Record(200, "abcdefghijkl", 3);
    // Offset 20 is the start of the second record, entry [0][1]. Its length byte says 200, yet the
    // name field ends after 12 characters, so reading must not run on into the score.
    std::copy(odd.begin(), odd.end(), bytes.begin() + 20);
    TestFiles::Write("scores.dat", bytes);
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(state_.HighScores()[0][1], (HighScoreEntry{"abcdefghijkl", 3}));
}

TEST_F(ScoreFileTest, aReadOnlyFileIsLoadedButNeverReplaced) {
    const Bytes bytes = Repeated(Record(4, "Emil", 40), 15);
    TestFiles::Write("scores.dat", bytes);
    fs::permissions("scores.dat", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(state_.HighScores()[1][2], (HighScoreEntry{"Emil", 40}));

    // 41 beats the 40 on disk, so the second table really changes and a save that slipped through
    // would alter the bytes.
    GameStateSetup::SetGame(state_, 2, 41);
    state_.InsertScore("Emil");
    const auto error = state_.SaveScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "File access denied");
    EXPECT_EQ(TestFiles::Read("scores.dat"), bytes);
}

// Whatever name a save picks for its new file, a file planted there in advance stays untouched.
TEST_F(ScoreFileTest, aNewFileIsNeverMadeOverAnExistingOne) {
    const TestFiles::Bytes planted = {'m', 'i', 'n', 'e'};
    TestFiles::Write("planted", planted);
    std::string name;
    std::error_code error;
    // Goes straight to the step that creates a file, with a name known to be taken; through a save
    // the name couldn't be chosen here. Of fills in name, which CreateNew then gets.
    const NativeDirectory directory = NativeDirectory::Of("planted", name, error);
    ASSERT_FALSE(error);
    const NativeFile file = directory.CreateNew(name, NativeDirectory::Visibility::Usual, error);
    EXPECT_FALSE(file.IsOpen());
    // Comparing with a std::errc goes by the portable meaning of the error, not by the system's
    // own number.
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(TestFiles::Read("planted"), planted);
}

// A directory cannot be opened as a file: the start goes on without a word, a save fails.
TEST_F(ScoreFileTest, aDirectoryNamedLikeTheFileIsSkippedAtStartAndASaveFails) {
    fs::create_directory("scores.dat");
    HighScoreTables tables{};
    // This entry tells kept tables from tables that were emptied or set to defaults at the start.
    tables[0][0] = {"kept", 1};
    GameStateSetup::SetHighScores(state_, tables);
    EXPECT_FALSE(state_.InitScores().has_value());
    EXPECT_EQ(state_.HighScores()[0][0], (HighScoreEntry{"kept", 1}));
    const auto error = state_.SaveScores();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->Message.empty());
    EXPECT_TRUE(fs::is_directory("scores.dat"));
    EXPECT_EQ(TestFiles::Listing(), std::vector<std::string>{"scores.dat"});
}

// A save looks for a killed save's leftover at the one name it would have, and at no other.
TEST_F(ScoreFileTest, aSaveLeavesNothingButTheFileAndRemovesWhatAKilledSaveLeft) {
    // Near misses: another file's name, other endings and a wrong middle part. All of them have to
    // survive the save.
    const std::vector<std::string> planted = {"other.dat.0badf00d.new", "scores.dat.keep", "scores.dat.new",
                                              "scores.dat.0badf00d.new"};
    for (const std::string& name : planted) {
        TestFiles::Write(name, {});
    }
    // Comes before the leftover is planted. This start writes the default file, and a leftover
    // already there could be cleared by that write instead of by the save under test.
    ASSERT_FALSE(state_.InitScores().has_value());
    TestFiles::Write(TestFiles::LeftoverName(NativeDirectory::PlayerNumber()), DefaultRecord);
    GameStateSetup::SetGame(state_, 1, 10);
    state_.InsertScore("Ole");
    ASSERT_FALSE(state_.SaveScores().has_value());
    // The leftover's name is not added, so the comparison fails if it is still there. Sorting
    // matches the order in which Listing is expected to return the names.
    std::vector<std::string> expected = planted;
    expected.push_back("scores.dat");
    std::ranges::sort(expected);
    EXPECT_EQ(TestFiles::Listing(), expected);
}

// Two windows of the game in one directory, each with its own game: the second save finds the
// first one's entry in the file and places its own entry into that table.
TEST_F(ScoreFileTest, twoWindowsSavingInTurnKeepBothEntries) {
    struct Game {
        int level;
        const char* name;
        std::int32_t score;
    };
    const HighScoreEntry none = {"------------", 0};
    const struct {
        const char* setting;
        Game first;
        Game second;
        HighScoreTables expected;
    } cases[] = {
        {"same level",
         {1, "Anna", 500},
         {1, "Bernd", 300},
         {{{{{"Anna", 500}, {"Bernd", 300}, none, none, none}},
           {{none, none, none, none, none}},
           {{none, none, none, none, none}}}}},
        {"other levels",
         {2, "Anna", 500},
         {3, "Bernd", 300},
         {{{{none, none, none, none, none}},
           {{{"Anna", 500}, none, none, none, none}},
           {{{"Bernd", 300}, none, none, none, none}}}}},
        {"the second ranks first",
         {1, "Anna", 300},
         {1, "Bernd", 500},
         {{{{{"Bernd", 500}, {"Anna", 300}, none, none, none}},
           {{none, none, none, none, none}},
           {{none, none, none, none, none}}}}},
    };
    for (const auto& c : cases) {
        // Each case begins without a file, so no entry of the case before can be merged in.
        fs::remove("scores.dat");
        GameState windows[2] = {GameState(1), GameState(2)};
        const HighScoreTables& expected = c.expected;
        // Both windows load before either saves. The second one's tables therefore lack the first
        // one's entry, and only a fresh look at the file during its save can bring it in.
        for (GameState& window : windows) {
            ASSERT_FALSE(window.InitScores().has_value());
        }
        for (int i = 0; i < 2; ++i) {
            const Game& game = i == 0 ? c.first : c.second;
            GameStateSetup::SetGame(windows[i], game.level, game.score);
            // In the first case Bernd's 300 leads the second window's own table, which is
            // otherwise at its defaults. Merged with the file, where Anna has 500, it comes
            // second.
            windows[i].InsertScore(game.name);
            ASSERT_FALSE(windows[i].SaveScores().has_value()) << c.setting;
        }
        EXPECT_EQ(windows[1].HighScores(), expected) << c.setting << ": the window shows the merged tables";
        EXPECT_EQ(TestFiles::Read("scores.dat"), TestFiles::Saved(expected)) << c.setting;
    }
}

// An entry that another window's better results push off the table is not brought back.
TEST_F(ScoreFileTest, anEntryThatNoLongerRanksInTheFilesTableIsDropped) {
    GameState windows[2] = {GameState(1), GameState(2)};
    for (GameState& window : windows) {
        ASSERT_FALSE(window.InitScores().has_value());
    }
    // Five results fill the first table from 900 down to 500, and the single save below has to
    // carry them all, not just the latest.
    for (std::int32_t score : {900, 800, 700, 600, 500}) {
        GameStateSetup::SetGame(windows[0], 1, score);
        windows[0].InsertScore("Anna");
    }
    ASSERT_FALSE(windows[0].SaveScores().has_value());
    // 100 ranks first in this window's own table but would be sixth in the file's, which has room
    // for five.
    GameStateSetup::SetGame(windows[1], 1, 100);
    windows[1].InsertScore("Bernd");
    // Dropping the entry counts as success: the player gets no error, and the window takes over
    // the file's tables.
    ASSERT_FALSE(windows[1].SaveScores().has_value());
    EXPECT_EQ(windows[1].HighScores(), windows[0].HighScores());
    EXPECT_EQ(TestFiles::Read("scores.dat"), TestFiles::Saved(windows[0].HighScores()));
}

// What the player reads in the box, before its full stop.
TEST(ScoreFileErrors, theFailuresThePlayerGetsInWords) {
    // Three different codes share one message, as each of them means that access was refused. The
    // last case has no words of its own and shows the code's number, which is 5 for io_error.
    const struct {
        std::errc code;
        const char* message;
    } cases[] = {
        {std::errc::no_such_file_or_directory, "File not found"},
        {std::errc::too_many_files_open, "Too many open files"},
        {std::errc::permission_denied, "File access denied"},
        {std::errc::operation_not_permitted, "File access denied"},
        {std::errc::read_only_file_system, "File access denied"},
        {std::errc::no_space_on_device, "Disk full"},
        {std::errc::device_or_resource_busy, "File in use"},
        {std::errc::io_error, "I/O error 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreFile::ErrorFrom(std::make_error_code(c.code)).Message, c.message) << c.message;
    }
}
