/*
 * Exercises two board rules: closing the gaps that removed tiles leave, and telling whether a
 * playable pair remains. Boards are written as text rows, a digit for a tile's colour and a dot
 * for an empty cell, with the last row at the bottom of the board. Actual and expected boards both
 * end as RowsOf text, so they compare in one form however few rows a case spells out.
 */
#include "board_fixture.h"
#include "game_state.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::string>;

Rows Collapsed(const Rows& rows) {
    GameState state(1);
    SetBoard(state, rows);
    state.CollapseBoard();
    return RowsOf(state.Board());
}

// Nothing is collapsed here, so the expected rows must already be written in their final places.
Rows Settled(const Rows& rows) {
    return RowsOf(BoardFromRows(rows));
}

bool MovesLeftOn(const Rows& rows) {
    GameState state(1);
    SetBoard(state, rows);
    return state.MovesLeft();
}

} // namespace

TEST(CollapseBoard, lowersAFullColumnByOneWhenItsBottomTileGoes) {
    Rows column;
    for (int r = 0; r < 12; ++r) {
        // Colours cycle from 1 to 6, so vertical neighbours differ and a tile that fell out of
        // order would show.
        column.push_back(std::string(1, static_cast<char>('1' + r % 6)));
    }
    Rows gap = column;
    gap.back() = ".";
    // Eleven rows aligned to the bottom stand one row lower than they did in the full column,
    // which is the fall expected.
    Rows expected(column.begin(), column.end() - 1);
    EXPECT_EQ(Collapsed(gap), Settled(expected));
}

TEST(CollapseBoard, fillsAGapInTheLastCell) {
    EXPECT_EQ(Collapsed({"...................2", "1111111111111111111."}), Settled({"11111111111111111112"}));
}

TEST(CollapseBoard, keepsTheOrderOfFallingTilesAcrossSeveralGaps) {
    // Column 0 reads 1, gap, 2, gap, 3 from the top and must settle as 1, 2, 3; column 3 has only
    // one gap, above the 8.
    EXPECT_EQ(Collapsed({"1.25", "..36", "2..7", "....", "3948"}), Settled({"...5", "1.26", "2.37", "3948"}));
}

struct ColumnCase {
    const char* rule;
    Rows before;
    Rows after;
};

// GoogleTest finds this overload through the argument's type and prints the rule instead of the
// struct's raw bytes.
void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.rule;
}

class ClosingColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ClosingColumns, packsTheColumnsAgainstTheLeftEdgeInOrder) {
    EXPECT_EQ(Collapsed(GetParam().before), Settled(GetParam().after)) << GetParam().rule;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingColumns,
    ::testing::Values(
        ColumnCase{"column 0 emptied",
                   {".1234512345123451234", ".5432154321543215432"},
                   {"1234512345123451234", "5432154321543215432"}},
        ColumnCase{"two adjacent columns emptied",
                   {"1..23451234512345123", "1..54321543215432154"},
                   {"123451234512345123", "154321543215432154"}},
        ColumnCase{"columns emptied in the middle", {"1..2....3", "4..5....6"}, {"123", "456"}},
        ColumnCase{"a column of full height moves whole",
                   {".1", ".2", ".3", ".4", ".5", ".6", ".1", ".2", ".3", ".4", ".5", ".6"},
                   {"1", "2", "3", "4", "5", "6", "1", "2", "3", "4", "5", "6"}},
        ColumnCase{"an empty rightmost column stays empty", {"1111111111111111111"}, {"1111111111111111111"}},
        ColumnCase{"an empty board", {}, {}},
        ColumnCase{"only the rightmost column left", {"...................6"}, {"6"}}));

struct MovesCase {
    const char* rule;
    Rows rows;
    bool expected;
};

void PrintTo(const MovesCase& c, std::ostream* out) {
    *out << c.rule;
}

class MovesLeft : public ::testing::TestWithParam<MovesCase> {};

TEST_P(MovesLeft, findsAnyPairOfPartners) {
    EXPECT_EQ(MovesLeftOn(GetParam().rows), GetParam().expected) << GetParam().rule;
}

// The row break case sets cells 220 and 221 to the same colour: consecutive numbers, yet at
// opposite ends of two rows, so they are no pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovesLeft,
    ::testing::Values(
        MovesCase{"an empty board", {}, false},
        MovesCase{"only the pair 239 and 240", {"12121212121212121233"}, true},
        MovesCase{"only the pair 220 and 240", {"...................4", "12121212121212121214"}, true},
        MovesCase{"a checkerboard", {"1212", "2121", "1212"}, false},
        MovesCase{"a pair across the row break is none", {"...................1", "12"}, false},
        MovesCase{"a vertical pair in column 0", {"3", "3"}, true}));
