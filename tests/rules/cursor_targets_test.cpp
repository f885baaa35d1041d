/*
 * Checks the functions that turn one cell number into the cursor's next one: the ends of a row or
 * column, and the nearest tile with a partner. The line functions need only a grid, while the
 * search for a partner works on a whole GameState. Both groups of tests share one small board, so
 * a change to it shifts the expected numbers in both.
 */
#include "board_fixture.h"
#include "cursor_targets.h"
#include "game_state.h"

#include <gtest/gtest.h>

namespace {

// Cell numbers: the bottom row is 221 to 240, the row above it 201 to 220, the top row 1 to 20.
const std::vector<std::string> Rows = {"1", "12.4", "21131"};

struct LineCase {
    const char* rule;
    // Holding the function under test as a pointer lets one test body serve all four line
    // functions.
    int (*target)(const Grid&, int);
    int from;
    int expected;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.rule;
}

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, takeTheCursorToTheLinesFirstOrLastTile) {
    const LineCase& c = GetParam();
    EXPECT_EQ(c.target(BoardFromRows(Rows), c.from), c.expected) << c.rule;
}

// Column 0 has tiles at 181, 201 and 221, so its top is 181 and not cell 1. The second row has
// tiles at 201, 202 and 204, and the gap at 203 does not stop the search. A line without tiles
// yields its own outermost cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(LineCase{"first tile of the bottom row", FirstTileInRow, 225, 221},
                      LineCase{"last tile of the bottom row", LastTileInRow, 221, 225},
                      LineCase{"last tile of a row with a gap", LastTileInRow, 201, 204},
                      LineCase{"first tile of a row, from an empty cell", FirstTileInRow, 215, 201},
                      LineCase{"first cell of a row without tiles", FirstTileInRow, 17, 1},
                      LineCase{"last cell of a row without tiles", LastTileInRow, 3, 20},
                      LineCase{"top tile of the first column", TopTileInColumn, 221, 181},
                      LineCase{"top tile of a column with one tile", TopTileInColumn, 5, 225},
                      LineCase{"bottom tile of a column", BottomTileInColumn, 181, 221},
                      LineCase{"top cell of an empty column", TopTileInColumn, 240, 20},
                      LineCase{"bottom cell of an empty column", BottomTileInColumn, 20, 240}));

// Reading order runs along the rows from the top; the search goes round the board's end.
TEST(NextPlayableCell, findsTheNextTileWithAPartnerInReadingOrderBothWays) {
    GameState state(1);
    SetBoard(state, Rows);
    // Tiles with a partner: 181 and 201, one above the other, and 222 and 223 side by side.
    const struct {
        int from;
        int step;
        int expected;
    } cases[] = {
        {1, 1, 181},    {181, 1, 201},  {201, 1, 222},  {222, 1, 223},  {223, 1, 181},
        {181, -1, 223}, {223, -1, 222}, {222, -1, 201}, {240, -1, 223}, {240, 1, 181},
    };
    // Going forward from 223 no later tile has a partner, so the search passes 240 and arrives at
    // 181; backwards from 181 it wraps the other way to 223.
    for (const auto& c : cases) {
        EXPECT_EQ(NextPlayableCell(state, c.from, c.step), c.expected) << c.from << " step " << c.step;
    }
}

TEST(NextPlayableCell, staysWhenNoOtherTileHasAPartner) {
    GameState state(1);
    SetBoard(state, {"1213"});
    EXPECT_EQ(NextPlayableCell(state, 222, 1), 222);
    SetBoard(state, {"11"});
    EXPECT_EQ(NextPlayableCell(state, 221, 1), 222);
    EXPECT_EQ(NextPlayableCell(state, 222, -1), 221);
}

} // namespace
