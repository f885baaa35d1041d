#include "file_bytes.h"
#include "score_file.h"
#include "scratch_directory.h"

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

namespace {

using Clock = std::chrono::steady_clock;

HighScoreTables Filled(const std::string& name, std::int32_t points) {
    HighScoreTables tables;
    for (HighScoreTable& table : tables) {
        for (HighScoreEntry& entry : table) {
            entry = {name, points++};
        }
    }
    return tables;
}

// Runs in the child until it is killed: saves one table after the other, starting with the one
// that is not on disk yet, so that every save changes the file.
[[noreturn]] void SaveForever(const HighScoreTables& next, const HighScoreTables& other) {
    for (;;) {
        (void)ScoreFile::Write(ScoreFile::FileName, next);
        (void)ScoreFile::Write(ScoreFile::FileName, other);
    }
}

} // namespace

// The tables go to a sibling file that is flushed and renamed over "scores.dat" only when whole,
// so no moment of a save is one where losing the process loses the scores.
TEST(InterruptedSave, leavesTheOldOrTheNewFileWholeWhereverTheSaveIsKilled) {
    ScratchDirectory directory;
    const HighScoreTables tables[] = {Filled("Anton", 100), Filled("Berta Bäcker", -7)};
    const auto started = Clock::now();
    ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, tables[1]).has_value());
    const auto saveTime = std::max<Clock::duration>(Clock::now() - started, std::chrono::microseconds(200));
    const Bytes second = ReadBytes(ScoreFile::FileName);
    ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, tables[0]).has_value());
    const Bytes first = ReadBytes(ScoreFile::FileName);

    // Kills land anywhere from before the first save to a few saves into the child's run.
    std::mt19937 random(20240229);
    std::uniform_int_distribution<Clock::rep> delay(0, (4 * saveTime).count());
    int onDisk = 0;
    int killedInASave = 0;
    int changed = 0;
    for (int round = 0; round < 250; ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SaveForever(tables[1 - onDisk], tables[onDisk]);
        }
        std::this_thread::sleep_for(Clock::duration(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        killedInASave += fs::remove("scores.dat.new");
        const Bytes now = ReadBytes(ScoreFile::FileName);
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
        const int found = now == first ? 0 : 1;
        changed += found != onDisk;
        onDisk = found;
    }
    EXPECT_GT(killedInASave, 0) << "some kills interrupted a save";
    EXPECT_GT(changed, 0) << "some saves were completed before the kill";
    RecordProperty("KilledInASave", killedInASave);
    RecordProperty("KilledAfterACompletedSave", changed);
}
