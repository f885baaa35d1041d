/*
 * Checks what a deal leaves behind: zeroed counters, a full board in the level's colours, and the
 * same tiles again for the same seed. One group is played before the deal under test, so that its
 * resets have something to clear.
 */
#include "game_state.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Leaves a game with points, fewer tiles and a counted group, for the next deal to reset.
void PlayFirstGroup(GameState& state) {
    // The work is in the condition: RemoveGroup refuses cells that cannot be played, so the loop
    // ends after the first successful removal.
    for (int n = 1; n <= Grid::CellCount && !state.RemoveGroup(n); ++n) {
    }
    ASSERT_GT(state.Score(), 0);
}

} // namespace

TEST(Deal, startsEveryCounterAtZeroBeforeTheFirstDeal) {
    const GameState state(1);
    EXPECT_EQ(state.Level(), 0);
    EXPECT_EQ(state.Score(), 0);
    EXPECT_EQ(state.Remaining(), 0);
    EXPECT_EQ(state.Board()[1].Color, 0);
}

TEST(Deal, fillsEveryCellWithTheLevelsColoursAndResetsTheCounters) {
    // Level + 3 colours: 4 on "leicht", 5 on "normal", 6 on "schwer"; all of them show on a full board.
    for (int level = 1; level <= 3; ++level) {
        GameState state(42);
        state.Deal(3);
        PlayFirstGroup(state);
        state.Deal(level);
        std::set<int> colors;
        for (int n = 1; n <= Grid::CellCount; ++n) {
            colors.insert(state.Board()[n].Color);
            EXPECT_FALSE(state.Board()[n].Marked);
        }
        EXPECT_EQ(colors.size(), static_cast<std::size_t>(level + 3)) << "level " << level;
        // With level + 3 distinct values between 1 and level + 3, no colour is missing and no cell
        // is empty: level 2 gives exactly 1 to 5.
        EXPECT_EQ(*colors.begin(), 1);
        EXPECT_EQ(*colors.rbegin(), level + 3);
        EXPECT_EQ(state.Level(), level);
        EXPECT_EQ(state.Score(), 0);
        EXPECT_EQ(state.Remaining(), 240);
        EXPECT_EQ(state.GroupSize(), 0);
    }
}

TEST(Deal, repeatsForTheSameSeedAndDiffersBetweenDeals) {
    GameState first(7);
    GameState second(7);
    first.Deal(2);
    second.Deal(2);
    const auto colorsOf = [](const GameState& state) {
        std::vector<int> colors;
        for (int n = 1; n <= Grid::CellCount; ++n) {
            colors.push_back(state.Board()[n].Color);
        }
        return colors;
    };
    EXPECT_EQ(colorsOf(first), colorsOf(second));
    const auto dealt = colorsOf(first);
    first.Deal(2);
    EXPECT_NE(colorsOf(first), dealt) << "the generator is seeded once, not at every deal";
}
