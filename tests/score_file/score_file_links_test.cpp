/*
 * Exercises how the score file is created, loaded and saved when symbolic links lie at its name or
 * beside it. One part plants links at names a save might use for a temporary file and checks that
 * neither links nor victim change. Another runs the same start and save through several link
 * layouts and expects the new bytes at the far end with the links intact. A last case gives the
 * start a chain of links with no end. Paths are relative, so each case sets up its scratch
 * directory first.
 */
#include "game_state_setup.h"
#include "native_directory.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace TestFiles;

namespace {

const Bytes VictimBytes = {'m', 'i', 'n', 'e'};

} // namespace

// A link planted under the name of a temporary file must not let a save write another file.
TEST(ScoreFileLinks, aNewFileIsNeverMadeThroughALinkOrOverAFile) {
    ScratchDirectory directory;
    Write("victim", VictimBytes);
    fs::create_symlink("victim", "to-victim");
    fs::create_symlink("nowhere", "dangling");
    std::string name;
    std::error_code error;
    const NativeDirectory here = NativeDirectory::Of("victim", name, error);
    ASSERT_FALSE(error);
    // Three ways a name can be taken: a plain file, a link to a file, and a link to nothing. The
    // last matters because a creation that followed it would succeed and make "nowhere".
    for (const char* planted : {"victim", "to-victim", "dangling"}) {
        const NativeFile file = here.CreateNew(planted, NativeDirectory::Visibility::Private, error);
        EXPECT_FALSE(file.IsOpen()) << planted;
        EXPECT_EQ(error, std::errc::file_exists) << planted;
    }
    EXPECT_EQ(Read("victim"), VictimBytes);
    EXPECT_FALSE(fs::exists("nowhere")) << "a dangling link's target is not created";
}

TEST(ScoreFileLinks, savesLeaveLinksPlantedBesideTheFileAndWhatTheyPointAt) {
    ScratchDirectory directory;
    Write("victim", VictimBytes);
    // Besides the plain suffix, these are the lowest and highest names with eight hex digits.
    for (const char* planted : {"scores.dat.new", "scores.dat.00000000.new", "scores.dat.ffffffff.new"}) {
        fs::create_symlink("victim", planted);
    }
    GameState state(1);
    ASSERT_FALSE(state.InitScores().has_value());
    // Levels cycle 1, 2, 3 and points rise from 100 to 119, so each round has a new entry to save.
    for (int game = 0; game < 20; ++game) {
        GameStateSetup::SetGame(state, 1 + game % 3, 100 + game);
        state.InsertScore("Ida");
        ASSERT_FALSE(state.SaveScores().has_value());
    }
    EXPECT_EQ(Read("victim"), VictimBytes);
    EXPECT_EQ(fs::read_symlink("scores.dat.00000000.new"), "victim");
    // The exact listing also proves that twenty saves leave no temporary file behind.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"scores.dat", "scores.dat.00000000.new",
                                                   "scores.dat.ffffffff.new", "scores.dat.new", "victim"}));
}

struct LinkCase {
    const char* setup;
    std::vector<std::pair<fs::path, fs::path>> links; // link, what it points at
    fs::path target;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.setup;
}

class SymlinkedScoreFile : public ::testing::TestWithParam<LinkCase> {};

// The file is replaced beside its target, where the rename stays one step, and the link stays.
TEST_P(SymlinkedScoreFile, isSavedThroughTheLinkWhichStaysALink) {
    ScratchDirectory directory;
    fs::create_directory("store");
    const fs::path store = fs::absolute("store");
    for (const auto& [link, target] : GetParam().links) {
        // An absolute target stands for a place inside the store: "/table.dat" becomes the store's
        // full path plus "table.dat". A relative one is kept, and resolves from the link's own
        // folder.
        fs::create_symlink(target.is_absolute() ? store / target.relative_path() : target, link);
    }
    GameState state(1);
    ASSERT_FALSE(state.InitScores().has_value());
    // The target did not exist until now, so the link was dangling when the start wrote the
    // defaults.
    EXPECT_EQ(Read(GetParam().target), Saved(ScoreFile::Defaults())) << "the first start writes through";
    GameStateSetup::SetGame(state, 2, 4711);
    state.InsertScore("Lotte");
    ASSERT_FALSE(state.SaveScores().has_value());

    EXPECT_EQ(Read(GetParam().target), Saved(state.HighScores()));
    for (const auto& [link, target] : GetParam().links) {
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        // Only the last part is compared, since absolute targets were rewritten above.
        EXPECT_EQ(fs::read_symlink(link).filename(), target.filename()) << link;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator("store")) {
        // is_regular_file follows links, so "store/hop" would count as a second file without the
        // symlink check.
        files += entry.is_regular_file() && !entry.is_symlink();
    }
    EXPECT_EQ(files, 1) << "nothing new besides the target";
}

INSTANTIATE_TEST_SUITE_P(
    Links, SymlinkedScoreFile,
    ::testing::Values(LinkCase{"a relative link", {{"scores.dat", "store/table.dat"}}, "store/table.dat"},
                      LinkCase{"an absolute link", {{"scores.dat", "/table.dat"}}, "store/table.dat"},
                      LinkCase{"a link to a link",
                               {{"scores.dat", "store/hop"}, {"store/hop", "table.dat"}},
                               "store/table.dat"}));

// A link that leads back to itself names no file: the start passes it over without a word.
TEST(ScoreFileLinks, aLinkLoopIsSkippedAtStart) {
    ScratchDirectory directory;
    GameState state(1);
    fs::create_symlink("scores.lnk", "scores.dat");
    fs::create_symlink("scores.dat", "scores.lnk");
    HighScoreTables tables{};
    // A marker entry: a start that replaced the tables would lose it.
    tables[0][0] = {"kept", 1};
    GameStateSetup::SetHighScores(state, tables);
    EXPECT_FALSE(state.InitScores().has_value());
    EXPECT_EQ(state.HighScores()[0][0], (HighScoreEntry{"kept", 1}));
    EXPECT_TRUE(fs::is_symlink("scores.dat"));
}
