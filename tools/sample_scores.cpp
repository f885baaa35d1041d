#include "game_state.h"

#include <array>
#include <cstdio>

namespace {

struct Result {
    int level;
    const char* name;
    int points;
};

// Names with letters beyond ASCII, as players type them.
constexpr std::array<Result, 10> Results{{
    {1, "Anna", 1630},
    {1, "Jürgen", 1212},
    {1, "Mia", 880},
    {1, "Tom", 412},
    {1, "Ede", 96},
    {2, "Lena", 1475},
    {2, "Karl", 1018},
    {2, "Ute", 702},
    {3, "Björn", 1190},
    {3, "Zoë", 511},
}};

} // namespace

// Writes "scores.dat" in the working directory with a few results in every level, entered the way
// the game enters them, so that the README's high score window has something to show.
int main() {
    GameState game(1);
    if (game.InitScores()) {
        std::fputs("sample_scores: cannot read scores.dat\n", stderr);
        return 1;
    }
    for (const Result& result : Results) {
        game.Level = result.level;
        game.Score = result.points;
        game.InsertScore(result.name);
    }
    if (game.SaveScores()) {
        std::fputs("sample_scores: cannot write scores.dat\n", stderr);
        return 1;
    }
    return 0;
}
