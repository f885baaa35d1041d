#include "player_process.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Kills land anywhere from before the first save to a few saves into the child's run; after each
// the file must be the old table or the new one, whole. Where the kills land depends on how busy the
// machine is, so how many landed where is only recorded.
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
    for (int round = 0; round < 250; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            SaveForever(tables[1 - onDisk], tables[onDisk]);
        }
        EXPECT_NE(child, -1);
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
    return outcome;
}

} // namespace

// The tables go to a sibling file that is flushed and renamed over "scores.dat" only when whole,
// so no moment of a save is one where losing the process loses the scores.
TEST(InterruptedSave, leavesTheOldOrTheNewFileWholeWhereverTheSaveIsKilled) {
    ScratchDirectory directory;
    PlayerProcess::GiveToPlayer(".");
    const Outcome outcome = KillSavesAtRandomMoments();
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
