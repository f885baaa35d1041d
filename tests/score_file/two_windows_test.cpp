#include "game_state_setup.h"
#include "process_pipe.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

using namespace TestFiles;

namespace {

// Between two looks at the file, the windows that are saving have the processor to themselves.
constexpr std::chrono::microseconds LookInterval(200);

struct Game {
    int level;
    std::string name;
    std::int32_t score;
};

// A window of the game: loads the file, waits for the signal, ends its game after `delay` and saves.
[[noreturn]] void PlayInChild(const Game& game, std::chrono::microseconds delay, Pipe& loaded, Pipe& go) {
    GameState state(1);
    const bool read = !state.InitScores().has_value();
    loaded.Signal();
    go.Await();
    std::this_thread::sleep_for(delay);
    GameStateSetup::SetGame(state, game.level, game.score);
    state.InsertScore(game.name);
    _exit(read && !state.SaveScores().has_value() ? 0 : 1);
}

HighScoreTables WithEntries(HighScoreTables tables, const std::vector<Game>& games) {
    GameState state(1);
    GameStateSetup::SetHighScores(state, tables);
    for (const Game& game : games) {
        GameStateSetup::SetGame(state, game.level, game.score);
        state.InsertScore(game.name);
    }
    return state.HighScores();
}

bool BothEnded(pid_t (&children)[2], bool& saved) {
    for (pid_t& child : children) {
        int status = 0;
        if (child != 0 && waitpid(child, &status, WNOHANG) == child) {
            saved = saved && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            child = 0;
        }
    }
    return children[0] == 0 && children[1] == 0;
}

} // namespace

// Two windows load the same table, end their games at random moments and save. Each save waits
// for the other, and the later one places its entry into the table the earlier one left.
TEST(TwoWindows, neverLoseAnEntryNorLeaveAnythingButAWholeTable) {
    ScratchDirectory directory;
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> level(1, 3);
    std::uniform_int_distribution<std::int32_t> score(1, 1200);
    std::uniform_int_distribution<int> delay(0, 3000);
    int looks = 0;
    for (int round = 0; round < 120; ++round) {
        const HighScoreTables base = Filled("Base", -400 + 10 * round);
        Write(ScoreFile::FileName, Saved(base));
        std::vector<Game> games = {{level(random), "Erste" + std::to_string(round), score(random)},
                                   {level(random), "Zweite" + std::to_string(round), score(random)}};
        games[1].score += games[1].score == games[0].score;
        Pipe loaded;
        Pipe go;
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            const std::chrono::microseconds wait(delay(random));
            children[i] = fork();
            ASSERT_NE(children[i], -1);
            if (children[i] == 0) {
                PlayInChild(games[i], wait, loaded, go);
            }
        }
        ASSERT_TRUE(loaded.Await(2));
        go.Signal(2);
        bool saved = true;
        while (!BothEnded(children, saved)) {
            const Bytes now = Read(ScoreFile::FileName);
            ASSERT_EQ(now.size(), ScoreFile::FileSize) << "round " << round;
            ++looks;
            std::this_thread::sleep_for(LookInterval);
        }
        ASSERT_TRUE(saved) << "round " << round << ": both saves succeeded";
        EXPECT_EQ(Read(ScoreFile::FileName), Saved(WithEntries(base, games))) << "round " << round;
        EXPECT_EQ(Listing(), std::vector<std::string>{ScoreFile::FileName});
    }
    RecordProperty("LooksAtTheFileDuringSaves", looks);
}
