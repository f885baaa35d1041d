#include "game_state_setup.h"
#include "player_process.h"
#include "process_pipe.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <utility>

namespace fs = std::filesystem;
using namespace TestFiles;
using PlayerProcess::Report;

// Another local user shares a directory with the player, as everyone shares /tmp, and plants what
// they like there. Nothing they do may make a load or a save touch a file of the player's elsewhere,
// hang the game, or cost an entry.

namespace {

const HighScoreTables OnDisk = Filled("Emil", 40);
const Bytes Notes = {'m', 'i', 'n', 'e'};

// Ends a game with `points` for "Ida" on the first level, as the main window does.
void EndGame(GameState& state, std::int32_t points) {
    GameStateSetup::SetGame(state, 1, points);
    state.InsertScore("Ida");
}

int CountOf(const std::string& name, const fs::path& file) {
    const auto tables = ScoreFile::Parse(Read(file));
    int count = 0;
    for (const HighScoreTable& table : *tables) {
        count += static_cast<int>(std::ranges::count(table, name, &HighScoreEntry::Name));
    }
    return count;
}

class ScoreFileNeighbours : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PlayerProcess::TestsRunAsRoot()) {
            GTEST_SKIP() << PlayerProcess::NeedsRootRights;
        }
        fs::create_directories("home/locked");
        Write("home/victim", Bytes(100000, 'v'));
        Write("home/locked/big", Bytes(1000000, 'b'));
        for (const char* path : {"home", "home/victim", "home/locked", "home/locked/big"}) {
            PlayerProcess::GiveToPlayer(path);
        }
        fs::permissions("home/locked", fs::perms(0555));
        fs::create_directory("shared");
        fs::permissions("shared", fs::perms(01777));
        fs::create_directory("open");
        fs::permissions("open", fs::perms(0777));
        fs::create_directory("links");
        PlayerProcess::GiveToPlayer("links");
        home_ = fs::absolute("home");
    }

    void TearDown() override {
        std::error_code ignored;
        fs::permissions("home/locked", fs::perms(0755), ignored);
    }

    // Plays the neighbour in a process of its own, which ends when `plays` returns whether all went well.
    static pid_t StartNeighbour(const std::function<bool()>& plays) {
        const pid_t neighbour = fork();
        if (neighbour == 0) {
            alarm(120);
            _exit(PlayerProcess::BecomeNeighbour() && plays() ? 0 : 1);
        }
        return neighbour;
    }

    static bool EndedWell(pid_t neighbour) {
        int status = 0;
        return waitpid(neighbour, &status, 0) == neighbour && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ScratchDirectory directory_;
    fs::path home_;
};

// Whose link is planted: the neighbour's own, or one of the player's, moved in from elsewhere or
// given a second name there.
enum class Planted { Neighbours, Players, PlayersSecondName };

struct PlantedLink {
    const char* what;
    const char* folder; // "shared" has the sticky bit, "open" lets anyone move anyone's names
    std::vector<std::tuple<fs::path, fs::path, Planted>> links; // name, where it points, whose
};

void PrintTo(const PlantedLink& c, std::ostream* out) {
    *out << c.what;
}

class PlantedLinks : public ScoreFileNeighbours, public ::testing::WithParamInterface<PlantedLink> {
protected:
    void Plant(const fs::path& path, const fs::path& target, Planted whose) {
        const fs::path pointsAt = target.is_relative() ? target : home_ / target.relative_path();
        if (whose != Planted::PlayersSecondName) {
            fs::create_symlink(pointsAt, path);
            whose == Planted::Neighbours ? PlayerProcess::GiveToNeighbour(path)
                                         : PlayerProcess::GiveToPlayer(path);
            return;
        }
        const fs::path own = "links" / path.filename();
        fs::create_symlink(pointsAt, own);
        PlayerProcess::GiveToPlayer(own);
        ASSERT_EQ(linkat(AT_FDCWD, own.c_str(), AT_FDCWD, path.c_str(), 0), 0); // the link, not its target
    }
};

} // namespace

TEST_P(PlantedLinks, areRefusedAndNoFileAnywhereIsReadOrChanged) {
    const std::string folder = GetParam().folder;
    for (const auto& [link, target, whose] : GetParam().links) {
        Plant(folder / link, target, whose);
    }
    EXPECT_EQ(PlayerProcess::Run([&] {
                  Report report;
                  report.Expect(chdir(folder.c_str()) == 0, "enters the shared directory");
                  GameState state(1);
                  const auto loaded = state.InitScores();
                  report.Expect(loaded && loaded->Message == "File access denied", "the load is refused");
                  report.Expect(state.HighScores() == HighScoreTables{}, "nothing is read");
                  EndGame(state, 777);
                  const auto saved = state.SaveScores();
                  report.Expect(saved && saved->Message == "File access denied", "the save is refused");
                  return report.Text();
              }),
              "");
    EXPECT_EQ(Read("home/victim"), Bytes(100000, 'v'));
    EXPECT_EQ(Read("home/locked/big"), Bytes(1000000, 'b'));
    EXPECT_EQ(Listing("home"), (std::vector<std::string>{"locked", "victim"}));
    EXPECT_EQ(Listing("home/locked"), std::vector<std::string>{"big"});
    EXPECT_EQ(Listing(folder).size(), GetParam().links.size());
}

constexpr Planted Neighbours = Planted::Neighbours;

INSTANTIATE_TEST_SUITE_P(
    ByAnotherUser, PlantedLinks,
    ::testing::Values(
        PlantedLink{"to a file the player may replace", "shared", {{"scores.dat", "/victim", Neighbours}}},
        PlantedLink{"to a file in a directory the player cannot write",
                    "shared",
                    {{"scores.dat", "/locked/big", Neighbours}}},
        PlantedLink{"dangling into the player's home", "shared", {{"scores.dat", "/nothing", Neighbours}}},
        PlantedLink{"on the way of the player's own link",
                    "shared",
                    {{"scores.dat", "hop/victim", Planted::Players}, {"hop", "/", Neighbours}}},
        PlantedLink{"the player's own, moved where anyone may move names",
                    "open",
                    {{"scores.dat", "/victim", Planted::Players}}},
        PlantedLink{"a second name of the player's own link",
                    "shared",
                    {{"scores.dat", "/victim", Planted::PlayersSecondName}}}));

// A link of the player's own in a shared directory, say into a synced folder, is followed.
TEST_F(ScoreFileNeighbours, thePlayersOwnLinkInASharedDirectoryIsFollowed) {
    fs::create_symlink(home_ / "table.dat", "shared/scores.dat");
    PlayerProcess::GiveToPlayer("shared/scores.dat");
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  report.Expect(chdir("shared") == 0, "enters the shared directory");
                  GameState state(1);
                  report.Expect(!state.InitScores().has_value(), "the first start makes the file");
                  EndGame(state, 777);
                  report.Expect(!state.SaveScores().has_value(), "the save succeeds");
                  return report.Text();
              }),
              "");
    EXPECT_EQ(CountOf("Ida", "home/table.dat"), 1);
    EXPECT_TRUE(fs::is_symlink("shared/scores.dat"));
}

// Opening a FIFO for reading waits for a writer that never comes.
TEST_F(ScoreFileNeighbours, aFifoIsSkippedAtStartWithoutWaitingAndNeverWritten) {
    ASSERT_EQ(mkfifo("home/scores.dat", 0666), 0);
    PlayerProcess::GiveToPlayer("home/scores.dat");
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  alarm(60); // a load that waits ends the check instead of the test run
                  report.Expect(chdir("home") == 0, "enters the home directory");
                  GameState state(1);
                  GameStateSetup::ChangeHighScores(state, [](HighScoreTables& t) { t[0][0] = {"kept", 1}; });
                  report.Expect(!state.InitScores().has_value(), "the start goes on without a word");
                  report.Expect(state.HighScores()[0][0] == HighScoreEntry{"kept", 1}, "the tables stay");
                  EndGame(state, 777);
                  const auto saved = state.SaveScores();
                  report.Expect(saved && saved->Message == "File access denied", "the save is refused");
                  return report.Text();
              }),
              "");
    EXPECT_TRUE(fs::is_fifo("home/scores.dat"));
}

// Anyone who may read the file may lock it. The save gives up after a while and says why; the
// entry stays in memory and goes into the file, once, with the next save.
TEST_F(ScoreFileNeighbours, aLockHeldByAReaderMakesTheSaveSayTheFileIsInUse) {
    Write("home/scores.dat", Saved(OnDisk));
    PlayerProcess::GiveToPlayer("home/scores.dat");
    fs::permissions("home/scores.dat", fs::perms(0644));
    Pipe held;
    Pipe release;
    Pipe released;
    const pid_t holder = StartNeighbour([&] {
        const int file = open("home/scores.dat", O_RDONLY);
        if (file == -1 || flock(file, LOCK_SH) != 0) {
            return false;
        }
        held.Signal();
        release.Await();
        close(file);
        released.Signal();
        return true;
    });
    ASSERT_NE(holder, -1);
    ASSERT_TRUE(held.Await());
    EXPECT_EQ(PlayerProcess::Run([&] {
                  Report report;
                  report.Expect(chdir("home") == 0, "enters the home directory");
                  GameState state(1);
                  report.Expect(!state.InitScores().has_value(), "loads");
                  EndGame(state, 777);
                  const auto saved = state.SaveScores();
                  report.Expect(saved && saved->Message == "File in use", "the save says the file is in use");
                  report.Expect(Read("scores.dat") == Saved(OnDisk), "the file stays as it was");
                  release.Signal();
                  report.Expect(released.Await(), "the reader lets go");
                  report.Expect(!state.SaveScores().has_value(), "the next save succeeds");
                  return report.Text();
              }),
              "");
    EXPECT_TRUE(EndedWell(holder));
    EXPECT_EQ(CountOf("Ida", "home/scores.dat"), 1);
}

namespace {

// The neighbour, in a directory where anyone may move names, keeps a lock on "scores.dat" and now
// and then renames a locked copy over it before letting go of the old one: every attempt of a save
// waits for a lock, and finds the file replaced once it has it.
bool SwapLockedCopies(Pipe& racing, Pipe& stop, Pipe& stopped) {
    int current = open("open/scores.dat", O_RDWR);
    if (current == -1 || flock(current, LOCK_EX) != 0) {
        return false;
    }
    racing.Signal();
    std::array<unsigned char, ScoreFile::FileSize> bytes;
    while (!stop.Take()) {
        const int copy = open("open/racer.new", O_RDWR | O_CREAT | O_EXCL, 0666);
        if (copy == -1 || pread(current, bytes.data(), bytes.size(), 0) != ssize_t{bytes.size()} ||
            pwrite(copy, bytes.data(), bytes.size(), 0) != ssize_t{bytes.size()} || fchmod(copy, 0666) != 0 ||
            flock(copy, LOCK_EX) != 0 || rename("open/racer.new", "open/scores.dat") != 0) {
            return false;
        }
        close(std::exchange(current, copy));
        usleep(20000);
    }
    close(current);
    stopped.Signal();
    return true;
}

} // namespace

// However often the file is replaced under it, a save ends within one deadline and says the file is
// in use; its entry goes into the file, once, with the next save after the neighbour stops.
TEST_F(ScoreFileNeighbours, aSaveEndsInTimeWhileANeighbourSwapsLockedCopies) {
    Write("open/scores.dat", Saved(OnDisk));
    PlayerProcess::GiveToNeighbour("open/scores.dat");
    fs::permissions("open/scores.dat", fs::perms(0666));
    Pipe racing;
    Pipe stop;
    Pipe stopped;
    const pid_t racer = StartNeighbour([&] { return SwapLockedCopies(racing, stop, stopped); });
    ASSERT_NE(racer, -1);
    ASSERT_TRUE(racing.Await());
    EXPECT_EQ(PlayerProcess::Run([&] {
                  Report report;
                  alarm(60); // saves that never end fail the check instead of holding up the run
                  report.Expect(chdir("open") == 0, "enters the open directory");
                  GameState state(1);
                  report.Expect(!state.InitScores().has_value(), "loads");
                  EndGame(state, 777);
                  for (int save = 0; save < 3; ++save) {
                      const auto started = std::chrono::steady_clock::now();
                      const auto saved = state.SaveScores();
                      const auto took = std::chrono::steady_clock::now() - started;
                      report.Expect(saved && saved->Message == "File in use",
                                    "the save says the file is in use");
                      report.Expect(took < std::chrono::seconds(3), "the save ends within three seconds");
                  }
                  stop.Signal();
                  report.Expect(stopped.Await(), "the neighbour stops");
                  report.Expect(!state.SaveScores().has_value(), "the next save succeeds");
                  return report.Text();
              }),
              "");
    EXPECT_TRUE(EndedWell(racer));
    EXPECT_EQ(CountOf("Ida", "open/scores.dat"), 1);
}

// In a directory that everyone may write, a file at the name of the player's leftover may be the
// neighbour's: the save leaves it, and every other name, as it is and writes its file all the same.
TEST_F(ScoreFileNeighbours, theCleanUpRemovesOnlyThePlayersOwnLeftover) {
    const std::string planted = TestFiles::LeftoverName(PlayerProcess::PlayerNumber());
    for (const std::string& name :
         {std::string("scores.dat"), planted, std::string("scores.dat.89abcdef.new")}) {
        Write(fs::path("open") / name, name == "scores.dat" ? Saved(OnDisk) : Notes);
        PlayerProcess::GiveToPlayer(fs::path("open") / name);
    }
    PlayerProcess::GiveToNeighbour(fs::path("open") / planted);
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  report.Expect(chdir("open") == 0, "enters the open directory");
                  report.Expect(!ScoreFile::Write(ScoreFile::FileName, ScoreFile::Defaults()).has_value(),
                                "the save succeeds");
                  return report.Text();
              }),
              "");
    std::vector<std::string> expected = {"scores.dat", planted, "scores.dat.89abcdef.new"};
    std::ranges::sort(expected);
    EXPECT_EQ(Listing("open"), expected);
    EXPECT_EQ(Read(fs::path("open") / planted), Notes);
    EXPECT_EQ(Read("open/scores.dat"), Saved(ScoreFile::Defaults()));
}

// A directory the player may write but not list: every save succeeds and says so, and an entry is
// placed once, not again with the next save.
TEST_F(ScoreFileNeighbours, aDirectoryThePlayerCannotListSavesTrulyAndPlacesEachEntryOnce) {
    Write("home/scores.dat", Saved(OnDisk));
    PlayerProcess::GiveToPlayer("home/scores.dat");
    fs::permissions("home", fs::perms(0300));
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  report.Expect(chdir("home") == 0, "enters the home directory");
                  GameState state(1);
                  report.Expect(!state.InitScores().has_value(), "loads");
                  EndGame(state, 777);
                  report.Expect(!state.SaveScores().has_value(), "the first save succeeds");
                  GameStateSetup::SetGame(state, 2, 5000);
                  state.InsertScore("Bo");
                  report.Expect(!state.SaveScores().has_value(), "the second save succeeds");
                  return report.Text();
              }),
              "");
    fs::permissions("home", fs::perms(0755));
    EXPECT_EQ(CountOf("Ida", "home/scores.dat"), 1);
    EXPECT_EQ(CountOf("Bo", "home/scores.dat"), 1);
    EXPECT_EQ(Listing("home"), (std::vector<std::string>{"locked", "scores.dat", "victim"}));
}

// The owner of a folder may rename any name in it and take the player's right to make files: a
// file of the player's, renamed to the score file's name, would be rewritten in place. It is not
// rewritten, and the save says why.
TEST_F(ScoreFileNeighbours, anotherFileRenamedToTheScoreFileByTheFoldersOwnerIsNeverWritten) {
    fs::create_directory("theirs");
    fs::permissions("theirs", fs::perms(01777));
    PlayerProcess::GiveToNeighbour("theirs");
    Write("theirs/notes.txt", Notes);
    PlayerProcess::GiveToPlayer("theirs/notes.txt");
    const pid_t owner = StartNeighbour(
        [] { return rename("theirs/notes.txt", "theirs/scores.dat") == 0 && chmod("theirs", 01555) == 0; });
    ASSERT_TRUE(EndedWell(owner));
    EXPECT_EQ(PlayerProcess::Run([] {
                  Report report;
                  report.Expect(chdir("theirs") == 0, "enters the other user's folder");
                  const auto saved = ScoreFile::Write(ScoreFile::FileName, ScoreFile::Defaults());
                  report.Expect(saved && saved->Message == "File access denied", "the save is refused");
                  return report.Text();
              }),
              "");
    EXPECT_EQ(Read("theirs/scores.dat"), Notes);
    EXPECT_EQ(Listing("theirs"), std::vector<std::string>{"scores.dat"});
}

namespace {

bool IsTemporaryName(const std::string& name) {
    return name.starts_with(std::string(ScoreFile::FileName) + ".") && name.ends_with(".new");
}

// The neighbour watches a folder where anyone may move names and, as soon as a temporary file of a
// save appears, renames it to a name of their own or removes it; counts the files it saw appear.
bool TakeNewFilesAway(bool remove, Pipe& watching, Pipe& stop, Pipe& seen) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch == -1 || inotify_add_watch(watch, "open", IN_CREATE) == -1) {
        return false;
    }
    watching.Signal();
    alignas(inotify_event) std::array<char, 4096> events;
    int taken = 0;
    while (!stop.Take()) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 10) != 1) {
            continue;
        }
        const ssize_t length = read(watch, events.data(), events.size());
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len > 0 ? event->name : "";
            if (!IsTemporaryName(name)) {
                continue;
            }
            const fs::path path = fs::path("open") / name;
            const bool done =
                remove ? unlink(path.c_str()) == 0
                       : rename(path.c_str(), ("open/taken-" + std::to_string(taken)).c_str()) == 0;
            taken += done;
            seen.Signal();
        }
    }
    return true;
}

// The player's files in `folder` but the score file.
int PlayersOtherFiles(const fs::path& folder) {
    int count = 0;
    for (const std::string& name : Listing(folder)) {
        struct stat status {};
        count += name != ScoreFile::FileName && lstat((folder / name).c_str(), &status) == 0 &&
                 status.st_uid == PlayerProcess::PlayerNumber();
    }
    return count;
}

} // namespace

// Each temporary file that a neighbour renames away stays the player's, wherever they put it: a
// start and ten saves leave one at most. Each that they remove costs nothing but the time to make
// it: a save makes a handful of them at most, not as many as its deadline allows.
TEST_F(ScoreFileNeighbours, aNeighbourWhoTakesEveryNewFileAwayCostsOneFileAtMostAndFewNames) {
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removes them" : "renames them away");
        for (const std::string& name : Listing("open")) {
            fs::remove(fs::path("open") / name);
        }
        Pipe watching;
        Pipe stop;
        Pipe seen;
        const pid_t neighbour =
            StartNeighbour([&] { return TakeNewFilesAway(remove, watching, stop, seen); });
        ASSERT_NE(neighbour, -1);
        ASSERT_TRUE(watching.Await());
        EXPECT_EQ(PlayerProcess::Run([] {
                      Report report;
                      alarm(120);
                      report.Expect(chdir("open") == 0, "enters the open directory");
                      GameState state(1);
                      (void)state.InitScores();
                      for (int save = 0; save < 10; ++save) {
                          EndGame(state, 777 + save);
                          (void)state.SaveScores();
                      }
                      return report.Text();
                  }),
                  "");
        stop.Signal();
        ASSERT_TRUE(EndedWell(neighbour));
        int names = 0;
        while (seen.Take()) {
            ++names;
        }
        EXPECT_LE(PlayersOtherFiles("open"), 1);
        EXPECT_LE(names, 11 * 5) << "a handful of names for each of the start and the ten saves";
        RecordProperty(remove ? "NamesRemoved" : "NamesTakenAway", names);
    }
}
