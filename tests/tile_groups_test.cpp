#include "board_fixture.h"
#include "game_state.h"

#include <gtest/gtest.h>

namespace {

GameState WithBoard(const std::vector<std::string>& rows) {
    GameState state(1);
    state.Board = BoardFromRows(rows);
    return state;
}

int GroupSizeAt(GameState& state, int n) {
    state.GroupSize = 0;
    state.MarkGroup(n);
    return state.GroupSize;
}

} // namespace

struct PartnerCase {
    const char* rule;
    std::vector<std::string> rows;
    int cell;
    bool expected;
};

void PrintTo(const PartnerCase& c, std::ostream* out) {
    *out << c.rule;
}

class HasPartner : public ::testing::TestWithParam<PartnerCase> {};

TEST_P(HasPartner, followsTheNeighbourRules) {
    const PartnerCase& c = GetParam();
    EXPECT_EQ(WithBoard(c.rows).HasPartner(c.cell), c.expected) << c.rule;
}

// Cell numbers: the bottom row is 221 to 240, the row above it 201 to 220.
INSTANTIATE_TEST_SUITE_P(
    Cases, HasPartner,
    ::testing::Values(
        PartnerCase{
            "an empty cell among empty cells", {"....................", "...................."}, 230, false},
        PartnerCase{"a lone tile", {"12121212121212121212"}, 221, false},
        PartnerCase{
            "a partner only diagonally", {"1...................", ".1.................."}, 202, false},
        PartnerCase{"a partner above", {"1...................", "1..................."}, 221, true},
        PartnerCase{"a partner below", {"1...................", "1..................."}, 201, true},
        PartnerCase{"a partner to the right", {"11.................."}, 221, true},
        PartnerCase{"a partner to the left", {"..........22........"}, 232, true},
        PartnerCase{"same colour across the row break (220 and 221)",
                    {"...................1", "1..................."},
                    220,
                    false},
        PartnerCase{"same colour across the row break, seen from 221",
                    {"...................1", "1..................."},
                    221,
                    false},
        PartnerCase{"the top row has no cell above",
                    {"3...................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "3..................."},
                    1,
                    false},
        PartnerCase{"cell 20 in the top row has no cell above",
                    {"...................3", "", "", "", "", "", "", "", "", "", "", ""},
                    20,
                    false},
        PartnerCase{"cell 220 with its partner below in 240",
                    {"...................5", "...................5"},
                    220,
                    true},
        PartnerCase{"cell 240 with its partner on the left", {"..................44"}, 240, true}));

TEST(MarkGroup, countsRingsAndUShapesOncePerCell) {
    GameState ring = WithBoard({"111.................", "121.................", "111................."});
    EXPECT_EQ(GroupSizeAt(ring, 181), 8);
    GameState u = WithBoard({"1.1.................", "1.1.................", "111................."});
    EXPECT_EQ(GroupSizeAt(u, 183), 7);
    EXPECT_TRUE(u.Board[183].Marked);
    EXPECT_FALSE(u.Board[202].Marked) << "the empty inside of the U is not part of it";
}

TEST(MarkGroup, countsTheWholeBoardOfOneColourFromAnyCell) {
    GameState state = WithBoard(std::vector<std::string>(12, std::string(20, '5')));
    for (int start : {1, 20, 121, 221, 240}) {
        EXPECT_EQ(GroupSizeAt(state, start), 240) << "from " << start;
        for (int n = 1; n <= 240; ++n) {
            state.Board[n].Marked = false;
        }
    }
}

TEST(MarkGroup, staysOnItsSideOfTheEdges) {
    // 20 and 21 are the same colour but a row apart; the group at 21 must not leak into 20.
    GameState state = WithBoard({"...................2", "22.................."});
    EXPECT_EQ(GroupSizeAt(state, 221), 2);
    EXPECT_FALSE(state.Board[220].Marked);
}

TEST(MarkGroup, addsToTheGroupSizeItIsGiven) {
    // The caller resets GroupSize; MarkGroup only adds what it newly marks.
    GameState state = WithBoard({"33.................."});
    state.GroupSize = 10;
    state.MarkGroup(221);
    EXPECT_EQ(state.GroupSize, 12);
    state.MarkGroup(222);
    EXPECT_EQ(state.GroupSize, 12) << "marked cells are not counted again";
}
