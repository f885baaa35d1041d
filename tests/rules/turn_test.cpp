/*
 * Plays turns on small boards through their steps: a preview that only counts, a removal that
 * scores and settles the board, and a finish that reports whether the game is over. FinishRemoval
 * belongs after RemoveGroup, since the bonus for an empty board is added there.
 */
#include "board_fixture.h"
#include "game_state_setup.h"

#include <gtest/gtest.h>

namespace {

// The deal gives the game level 2; SetBoard then replaces the dealt tiles, and Remaining counts
// the new ones.
GameState Playing(const std::vector<std::string>& rows) {
    GameState state(1);
    state.Deal(2);
    SetBoard(state, rows);
    return state;
}

bool AnyMarked(const GameState& state) {
    for (int n = 1; n <= Grid::CellCount; ++n) {
        if (state.Board()[n].Marked) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(Turn, previewCountsTheGroupAndChangesNothingElse) {
    GameState state = Playing({"1", "11", "232"});
    const auto before = RowsOf(state.Board());
    EXPECT_EQ(state.PreviewGroup(201), 3);
    EXPECT_EQ(GameState::PreviewText(3), " 9 Punkte ( 3 Felder )");
    EXPECT_EQ(RowsOf(state.Board()), before);
    EXPECT_FALSE(AnyMarked(state));
    EXPECT_EQ(state.Score(), 0);
    EXPECT_EQ(state.Remaining(), 6);
}

TEST(Turn, aCellThatCannotBePlayedIsRefusedByBothSteps) {
    GameState state = Playing({"1", "233"});
    // A valid preview comes first, so that GroupSize holds a 2 which the refused calls could
    // disturb.
    ASSERT_EQ(state.PreviewGroup(222), 2);
    EXPECT_EQ(state.PreviewGroup(221), std::nullopt);
    EXPECT_FALSE(state.RemoveGroup(221));
    EXPECT_FALSE(state.RemoveGroup(240)) << "an empty cell";
    EXPECT_EQ(state.GroupSize(), 2) << "the last preview's count stays";
    EXPECT_EQ(state.Remaining(), 4);
}

TEST(Turn, removalScoresTheSquareAndSettlesTheBoardFromAnyCellOfTheGroup) {
    // The group is 161, 181, 201, 202 and 222: five of nine tiles, worth 5 * 5 = 25. The 2 at 182
    // then falls to 222, next to the 2 at 221.
    for (int clicked : {161, 202, 222}) {
        GameState state = Playing({"1", "12", "113", "214"});
        ASSERT_TRUE(state.RemoveGroup(clicked));
        EXPECT_EQ(state.GroupSize(), 5);
        EXPECT_EQ(state.Score(), 25);
        EXPECT_EQ(state.Remaining(), 4);
        EXPECT_EQ(RowsOf(state.Board()), RowsOf(BoardFromRows({"..3", "224"}))) << "clicked " << clicked;
        EXPECT_FALSE(AnyMarked(state));
        EXPECT_FALSE(state.FinishRemoval()) << "the two 2s now touch";
        EXPECT_EQ(state.Score(), 25);
    }
}

TEST(Turn, removingTheLastTilesAddsTheBonusAndEndsTheGame) {
    GameState state = Playing({"66"});
    // Starting from 10, the pair adds 4 to make 14, and the bonus of 1000 brings 1014.
    GameStateSetup::SetGame(state, 2, 10);
    ASSERT_TRUE(state.RemoveGroup(221));
    EXPECT_EQ(state.Score(), 14) << "the bonus waits until the board has been shown";
    EXPECT_TRUE(state.FinishRemoval());
    EXPECT_EQ(state.Score(), 1014);
    EXPECT_EQ(state.Remaining(), 0);
    EXPECT_EQ(state.PreviewGroup(221), std::nullopt) << "every click does nothing until the next deal";
}

TEST(Turn, endsWithoutBonusWhenNoPartnersAreLeft) {
    GameState state = Playing({"1", "2", "33"});
    ASSERT_TRUE(state.RemoveGroup(222));
    EXPECT_TRUE(state.FinishRemoval());
    EXPECT_EQ(state.Score(), 4);
}

TEST(Turn, aSecondReleaseOnTheSameCellPlaysTheBoardTheFirstLeft) {
    // A double click is two turns on one cell number.
    GameState state = Playing({"2", "2", "11"});
    // The first removal takes the two 1s for 4 points and lets the 2s fall to 201 and 221; the
    // second finds them there for another 4.
    ASSERT_TRUE(state.RemoveGroup(221));
    ASSERT_TRUE(state.RemoveGroup(221));
    EXPECT_EQ(state.Score(), 8);
    EXPECT_EQ(state.Remaining(), 0);
}
