#include "game_state_setup.h"
#include "score_file.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// The largest group there is: a board of one colour.
void MarkWholeBoard(benchmark::State& run) {
    GameState state(1);
    Grid board;
    for (int n = 1; n <= Grid::CellCount; ++n) {
        board[n].Color = 1;
    }
    GameStateSetup::SetBoard(state, board);
    for (auto _ : run) {
        benchmark::DoNotOptimize(state.PreviewGroup(1));
    }
}
BENCHMARK(MarkWholeBoard);

// The worst collapse: the bottom row and the left half of the columns gone at once.
void CollapseAfterLargeRemoval(benchmark::State& run) {
    GameState state(1);
    for (auto _ : run) {
        run.PauseTiming();
        state.Deal(3);
        Grid board = state.Board();
        for (int n = 1; n <= Grid::CellCount; ++n) {
            if (n > 220 || Grid::Column(n) < 10) {
                board[n].Color = 0;
            }
        }
        GameStateSetup::SetBoard(state, board);
        run.ResumeTiming();
        state.CollapseBoard();
    }
}
BENCHMARK(CollapseAfterLargeRemoval);

// A whole game: deal, then always remove the first playable group until none is left.
void WholeGame(benchmark::State& run) {
    GameState state(7);
    for (auto _ : run) {
        state.Deal(2);
        for (int n = 1; n <= Grid::CellCount;) {
            if (state.RemoveGroup(n)) {
                state.FinishRemoval();
                n = 1;
            } else {
                ++n;
            }
        }
        benchmark::DoNotOptimize(state.Score());
    }
}
BENCHMARK(WholeGame);

void SaveAndLoadScoreFile(benchmark::State& run) {
    const auto file = std::filesystem::temp_directory_path() / "zorbel-bench-scores.dat";
    HighScoreTables tables = ScoreFile::Defaults();
    for (auto _ : run) {
        benchmark::DoNotOptimize(ScoreFile::Write(file, tables));
        benchmark::DoNotOptimize(ScoreFile::Read(file, tables));
    }
    std::filesystem::remove(file);
}
BENCHMARK(SaveAndLoadScoreFile);

// A save beside as many empty files of other names as the argument says, which a neighbour makes in
// a shared directory within seconds: the cost of a save must not grow with them.
void SaveAmongForeignFiles(benchmark::State& run) {
    namespace fs = std::filesystem;
    const fs::path directory =
        fs::temp_directory_path() / ("zorbel-bench-" + std::to_string(std::random_device{}()));
    fs::create_directory(directory);
    for (std::int64_t i = 0; i < run.range(0); ++i) {
        std::ofstream(directory / ("foreign-" + std::to_string(i)));
    }
    const fs::path file = directory / ScoreFile::FileName;
    const HighScoreTables tables = ScoreFile::Defaults();
    for (auto _ : run) {
        benchmark::DoNotOptimize(ScoreFile::Write(file, tables));
    }
    fs::remove_all(directory);
}
BENCHMARK(SaveAmongForeignFiles)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
