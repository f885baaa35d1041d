/*
 * Checks two things about a board of coloured tiles: whether a cell has a neighbour of its own
 * colour, and how many cells its connected group holds. Boards are written as text and aligned to
 * the bottom, so a test that gives two rows describes cells 201 to 240. The neighbour rules run as
 * a parameterized suite, one PartnerCase at a time, while the group tests compare the counts that
 * PreviewGroup returns.
 */
#include "board_fixture.h"
#include "game_state.h"

#include <gtest/gtest.h>

namespace {

GameState WithBoard(const std::vector<std::string>& rows) {
    GameState state(1);
    SetBoard(state, rows);
    return state;
}

} // namespace

// `rows` goes to SetBoard, `cell` counts from 1 at the top left, and `rule` names the case in the
// output.
struct PartnerCase {
    const char* rule;
    std::vector<std::string> rows;
    int cell;
    bool expected;
};

// GoogleTest finds this overload by its argument type and prints the rule instead of the struct's
// raw bytes.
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

// MarkGroup is seen through the preview, which counts the group it marks.
TEST(MarkGroup, countsRingsAndUShapesOncePerCell) {
    // Cell 181 is the ring's top left corner, and the centre of another colour leaves 9 - 1 = 8.
    GameState ring = WithBoard({"111.................", "121.................", "111................."});
    EXPECT_EQ(ring.PreviewGroup(181), 8);
    // From 183, the top of the right arm, the left arm is reached only through the bottom row: 2 +
    // 2 + 3 = 7.
    GameState u = WithBoard({"1.1.................", "1.1.................", "111................."});
    EXPECT_EQ(u.PreviewGroup(183), 7);
}

// 12 rows of 20 make 240. The starts are the four corners and 121, at the left edge of the seventh
// row.
TEST(MarkGroup, countsTheWholeBoardOfOneColourFromAnyCell) {
    GameState state = WithBoard(std::vector<std::string>(12, std::string(20, '5')));
    for (int start : {1, 20, 121, 221, 240}) {
        EXPECT_EQ(state.PreviewGroup(start), 240) << "from " << start;
    }
}

TEST(MarkGroup, staysOnItsSideOfTheEdges) {
    // 20 and 21 are the same colour but a row apart; the group at 21 must not leak into 20.
    GameState state = WithBoard({"...................2", "22.................."});
    // The upper tile is cell 220, one number below 221; a group that crossed the row break would
    // count 3.
    EXPECT_EQ(state.PreviewGroup(221), 2);
}

TEST(MarkGroup, countsEveryGroupAfresh) {
    // The 3s lie in 201, 221 and 222, the 4s in 203, 204 and 223 to 225, which gives the counts 3
    // and 5.
    GameState state = WithBoard({"3.44................", "33444..............."});
    EXPECT_EQ(state.PreviewGroup(221), 3);
    EXPECT_EQ(state.PreviewGroup(224), 5);
    // GroupSize still holds the count of the latest preview.
    EXPECT_EQ(state.GroupSize(), 5);
    EXPECT_EQ(state.PreviewGroup(221), 3) << "marks from an earlier group do not stay";
}
