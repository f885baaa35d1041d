/*
 * Saves scores under many modes, owners and directory rights, then compares the mode, inode, bytes
 * and directory listing with what went before. The fixture puts a known score file in place for
 * each test, which then changes rights and saves, directly or inside a lambda given to
 * PlayerProcess::Run. Such a lambda collects its checks in a Report and returns the text, which
 * the test compares outside. Tests that need files of different users skip themselves without root
 * rights.
 */
#include "game_state_setup.h"
#include "player_process.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <utility>

namespace fs = std::filesystem;
using namespace TestFiles;
using PlayerProcess::Report;

namespace {

const HighScoreTables OnDisk = Filled("Emil", 40);

// The word struct is needed because the function stat hides the type of the same name. EXPECT is
// used since an ASSERT can't return from a function with a result; after a failed call the caller
// gets a zeroed status.
struct stat StatusOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
    return status;
}

} // namespace

class ScoreFilePermissions : public ::testing::Test {
protected:
    // Paths are relative here and below, so directory_ has to be in place first; as a member it is
    // constructed before SetUp runs.
    void SetUp() override { Write("scores.dat", Saved(OnDisk)); }

    ScratchDirectory directory_;
};

// A score file has no business running as anyone: set-user-ID, set-group-ID and sticky go.
TEST_F(ScoreFilePermissions, theReplacedFileKeepsTheModeOfTheOldOneButNoSpecialBits) {
    // Pairs of the mode before a save and the mode expected after it. 0664 and 0606 would lose
    // bits under a common umask of 022, so they show that the mode is carried over and not left to
    // the umask. In 04755 only the leading 4 goes, giving 0755.
    const std::pair<fs::perms, fs::perms> modes[] = {
        {fs::perms(0600), fs::perms(0600)},  {fs::perms(0640), fs::perms(0640)},
        {fs::perms(0664), fs::perms(0664)},  {fs::perms(0606), fs::perms(0606)},
        {fs::perms(04755), fs::perms(0755)}, {fs::perms(02644), fs::perms(0644)},
        {fs::perms(01666), fs::perms(0666)}};
    for (const auto& [old, expected] : modes) {
        // Set anew in each round, because the file now there is the one the round before has
        // written.
        fs::permissions("scores.dat", old);
        ASSERT_FALSE(ScoreFile::Write("scores.dat", ScoreFile::Defaults()).has_value());
        EXPECT_EQ(fs::status("scores.dat").permissions(), expected) << std::oct << static_cast<int>(old);
    }
}

TEST_F(ScoreFilePermissions, theReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMaySetThem) {
    if (!PlayerProcess::TestsRunAsRoot()) {
        GTEST_SKIP() << PlayerProcess::NeedsRootRights;
    }
    PlayerProcess::GiveToPlayer("scores.dat");
    // Taken after the change of owner, so that the comparison below is with the player's numbers
    // and not with root's.
    const struct stat before = StatusOf("scores.dat");
    ASSERT_FALSE(ScoreFile::Write("scores.dat", ScoreFile::Defaults()).has_value());
    const struct stat after = StatusOf("scores.dat");
    // Without this check a rewrite in place would pass too, as it keeps owner and group by itself.
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

// A file of another user, in a directory the player may write: loaded, never replaced.
TEST_F(ScoreFilePermissions, aFileThePlayerCannotOpenForWritingIsLoadedButNeverReplaced) {
    if (!PlayerProcess::TestsRunAsRoot()) {
        GTEST_SKIP() << PlayerProcess::NeedsRootRights;
    }
    // Only the directory changes hands. scores.dat still belongs to root, who wrote it in SetUp,
    // so creating files is allowed and the old file's owner is what stands in the way.
    PlayerProcess::GiveToPlayer(".");
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  GameState state(1);
                  report.Expect(!state.InitScores().has_value(), "loads without an error");
                  report.Expect(state.HighScores() == OnDisk, "loads the tables");
                  // Tables that differ from those on disk, so a save that went through would show
                  // in the byte comparison at the end.
                  GameStateSetup::SetHighScores(state, ScoreFile::Defaults());
                  const auto error = state.SaveScores();
                  report.Expect(error && error->Message == "File access denied",
                                "reports File access denied");
                  return report.Text();
              }),
              "");
    EXPECT_EQ(Read("scores.dat"), Saved(OnDisk));
    EXPECT_EQ(Listing(), std::vector<std::string>{"scores.dat"});
}

// A directory the player cannot write, holding a score file the player may write.
TEST_F(ScoreFilePermissions, aWritableFileInADirectoryThePlayerCannotWriteIsRewrittenInPlace) {
    PlayerProcess::GiveToPlayer("scores.dat");
    // 0555 takes the write right from the owner as well, so the directory is closed to the player
    // whether or not it is his own; the test therefore needs no root rights.
    fs::permissions(".", fs::perms(0555));
    const ino_t before = StatusOf("scores.dat").st_ino;
    HighScoreTables expected = OnDisk;
    // 99 beats the 40 of every entry on disk, so Zora takes rank one of the first table, four
    // entries move down and the fifth falls off.
    expected[0] = {HighScoreEntry{"Zora", 99}, OnDisk[0][0], OnDisk[0][1], OnDisk[0][2], OnDisk[0][3]};
    EXPECT_EQ(PlayerProcess::Run([&] {
                  Report report;
                  GameState state(1);
                  report.Expect(!state.InitScores().has_value(), "loads without an error");
                  GameStateSetup::SetGame(state, 1, 99);
                  state.InsertScore("Zora");
                  report.Expect(!state.SaveScores().has_value(), "saves without an error");
                  report.Expect(state.HighScores() == expected, "keeps the saved tables");
                  return report.Text();
              }),
              "");
    // Deleting a directory's files takes write permission on it, so the right comes back before
    // the test ends. The check above is an EXPECT, which lets a failing run reach this line too.
    fs::permissions(".", fs::perms(0755));
    EXPECT_EQ(Read("scores.dat"), Saved(expected));
    EXPECT_EQ(StatusOf("scores.dat").st_ino, before) << "the same file, rewritten";
    EXPECT_EQ(Listing(), std::vector<std::string>{"scores.dat"});
}

// Only the player's own file, with no other name, is rewritten in place: another user's, though
// anyone may write it, or a file with a second name may be another file that was named so.
TEST_F(ScoreFilePermissions, aFileInADirectoryThePlayerCannotWriteIsRewrittenOnlyWhereItIsThePlayersAlone) {
    if (!PlayerProcess::TestsRunAsRoot()) {
        GTEST_SKIP() << PlayerProcess::NeedsRootRights;
    }
    // Each setup leaves the file open to writing by the player, so a refusal can only come from
    // the owner in the first case and from the link count of two in the second.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"another user's, which anyone may write",
         [] {
             PlayerProcess::GiveToNeighbour("scores.dat");
             fs::permissions("scores.dat", fs::perms(0666));
         }},
        {"the player's, with a second name",
         [] {
             // The second case starts from the neighbour's file of the first, still with its old
             // contents, and takes it over for the player.
             PlayerProcess::GiveToPlayer("scores.dat");
             fs::create_hard_link("scores.dat", "notes");
         }},
    };
    for (const auto& [what, setup] : cases) {
        setup();
        fs::permissions(".", fs::perms(0555));
        EXPECT_EQ(PlayerProcess::Run([] {
                      Report report;
                      GameState state(1);
                      report.Expect(!state.InitScores().has_value(), "loads without an error");
                      GameStateSetup::SetGame(state, 1, 99);
                      state.InsertScore("Zora");
                      const auto error = state.SaveScores();
                      report.Expect(error && error->Message == "File access denied",
                                    "reports File access denied");
                      return report.Text();
                  }),
                  "")
            << what;
        fs::permissions(".", fs::perms(0755));
        EXPECT_EQ(Read("scores.dat"), Saved(OnDisk)) << what;
        // Only the second case makes this name; for a missing file remove returns false and
        // doesn't throw.
        fs::remove("notes");
    }
}

TEST_F(ScoreFilePermissions, aFileThatCannotBeCreatedIsSkippedWithoutAnError) {
    fs::remove("scores.dat");
    fs::permissions(".", fs::perms(0555));
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  GameState state(1);
                  HighScoreTables tables{};
                  // A marker that differs from the default entries, so tables reset by the failed
                  // start would be noticed.
                  tables[0][0] = {"kept", 1};
                  GameStateSetup::SetHighScores(state, tables);
                  report.Expect(!state.InitScores().has_value(), "no error");
                  report.Expect(state.HighScores()[0][0] == HighScoreEntry{"kept", 1}, "the tables stay");
                  GameStateSetup::SetGame(state, 1, 5);
                  state.InsertScore("Ina");
                  report.Expect(state.SaveScores().has_value(), "a save reports that it failed");
                  return report.Text();
              }),
              "");
    fs::permissions(".", fs::perms(0755));
    EXPECT_TRUE(Listing().empty());
}

// The disk fills up while the new file is written: the old one stays whole, nothing is left.
TEST_F(ScoreFilePermissions, aFailedSaveReportsItAndLeavesTheOldFileWhole) {
    // With directory and file both the player's, no right is missing and the size limit is the
    // only thing that can stop the save.
    PlayerProcess::GiveToPlayer(".");
    PlayerProcess::GiveToPlayer("scores.dat");
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  // By default this signal ends a process that writes past its limit. Once it is
                  // ignored, the write fails with an error that the save can report.
                  std::signal(SIGXFSZ, SIG_IGN);
                  // Soft and hard limit in bytes. A full score file has 15 records of 20 bytes,
                  // 300 in all, so writing breaks off partway.
                  const rlimit small{100, 100};
                  report.Expect(setrlimit(RLIMIT_FSIZE, &small) == 0, "limits the file size");
                  const auto error = ScoreFile::Write("scores.dat", ScoreFile::Defaults());
                  report.Expect(error && !error->Message.empty(), "reports the failure");
                  return report.Text();
              }),
              "");
    EXPECT_EQ(Read("scores.dat"), Saved(OnDisk));
    EXPECT_EQ(Listing(), std::vector<std::string>{"scores.dat"});
}
