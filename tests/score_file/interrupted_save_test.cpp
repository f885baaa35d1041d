#include "player_process.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace TestFiles;

namespace {

using Clock = std::chrono::steady_clock;

// Runs in the child until it is killed: saves one table after the other, starting with the one
// that is not on disk yet, so that every save changes the file.
[[noreturn]] void SaveForever(const HighScoreTables& next, const HighScoreTables& other) {
    if (!PlayerProcess::BecomePlayer()) {
        _exit(1);
    }
    for (;;) {
        (void)ScoreFile::Write(ScoreFile::FileName, next);
        (void)ScoreFile::Write(ScoreFile::FileName, other);
    }
}

// Removes and counts the temporary files that killed saves left.
int RemoveLeftovers() {
    int count = 0;
    for (const std::string& name : Listing()) {
        if (name != ScoreFile::FileName) {
            count += fs::remove(name);
        }
    }
    return count;
}

struct Outcome {
    int killedInASave = 0;
    int changed = 0;
};

// Reads what the watch has to say, without waiting.
void Drain(int watch) {
    std::array<char, 4096> events;
    while (read(watch, events.data(), events.size()) > 0) {
    }
}

// Waits until something in the working directory is made or written, as the child's save does
// first: on a busy machine the child may take long to start, and a random delay alone would land
// most kills before any save.
void AwaitAChange(int watch) {
    pollfd changed{watch, POLLIN, 0};
    (void)poll(&changed, 1, 10000);
    Drain(watch);
}

// Kills land anywhere from before the first save to a few saves into the child's run, every other
// one only once the child's save has begun; after each the file must be the old table or the new
// one, whole.
Outcome KillSavesAtRandomMoments() {
    const HighScoreTables tables[] = {Filled("Anton", 100), Filled("Berta Bäcker", -7)};
    const auto started = Clock::now();
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, tables[1]).has_value());
    const auto saveTime = std::max<Clock::duration>(Clock::now() - started, std::chrono::microseconds(200));
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, tables[0]).has_value());
    PlayerProcess::GiveToPlayer(ScoreFile::FileName);
    const Bytes whole[] = {Saved(tables[0]), Saved(tables[1])};

    std::mt19937 random(20240229);
    std::uniform_int_distribution<Clock::rep> delay(0, (4 * saveTime).count());
    Outcome outcome;
    int onDisk = 0;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(inotify_add_watch(watch, ".", IN_CREATE | IN_MODIFY), 0);
    for (int round = 0; round < 250; ++round) {
        Drain(watch);
        const pid_t child = fork();
        if (child == 0) {
            SaveForever(tables[1 - onDisk], tables[onDisk]);
        }
        EXPECT_NE(child, -1);
        if (round % 2 == 1) {
            AwaitAChange(watch);
        }
        std::this_thread::sleep_for(Clock::duration(delay(random)));
        EXPECT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;

        const int leftovers = RemoveLeftovers();
        EXPECT_LE(leftovers, 1) << "round " << round << ": one temporary file at most";
        outcome.killedInASave += leftovers;
        const Bytes now = Read(ScoreFile::FileName);
        const auto found = std::ranges::find(whole, now);
        if (found == std::end(whole)) {
            ADD_FAILURE() << "round " << round << ": " << now.size() << " bytes";
            break;
        }
        outcome.changed += (found - whole) != onDisk;
        onDisk = static_cast<int>(found - whole);
    }
    close(watch);
    return outcome;
}

} // namespace

// The tables go to a sibling file that is flushed and renamed over "scores.dat" only when whole,
// so no moment of a save is one where losing the process loses the scores.
TEST(InterruptedSave, leavesTheOldOrTheNewFileWholeWhereverTheSaveIsKilled) {
    ScratchDirectory directory;
    PlayerProcess::GiveToPlayer(".");
    const Outcome outcome = KillSavesAtRandomMoments();
    EXPECT_GT(outcome.killedInASave, 0) << "no kill landed between a new file and its rename";
    EXPECT_GT(outcome.changed, 0) << "no kill landed after a completed save";
    RecordProperty("KilledInASave", outcome.killedInASave);
    RecordProperty("KilledAfterACompletedSave", outcome.changed);
}

// In a directory the player cannot write, the 300 bytes go over the old ones in one write.
TEST(InterruptedSave, leavesTheOldOrTheNewFileWholeWhenTheFileIsRewrittenInPlace) {
    if (!PlayerProcess::TestsRunAsRoot()) {
        GTEST_SKIP() << PlayerProcess::NeedsRootRights;
    }
    ScratchDirectory directory;
    fs::permissions(".", fs::perms(0555));
    const Outcome outcome = KillSavesAtRandomMoments();
    fs::permissions(".", fs::perms(0755));
    EXPECT_EQ(outcome.killedInASave, 0) << "no temporary file is ever made";
    RecordProperty("KilledAfterACompletedSave", outcome.changed);
}
