#include "board_fixture.h"
#include "game_state_setup.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

GameState WithBoard(const std::vector<std::string>& rows) {
    GameState state(1);
    SetBoard(state, rows);
    return state;
}

GameState WithGrid(const Grid& board) {
    GameState state(1);
    GameStateSetup::SetBoard(state, board);
    return state;
}

// The board as rows and columns, apart from the cell numbers the rules work with.
struct Place {
    int row;
    int column;
};

Place PlaceOf(int n) {
    return {(n - 1) / 20, (n - 1) % 20};
}

bool OnBoard(Place place) {
    return place.row >= 0 && place.row < 12 && place.column >= 0 && place.column < 20;
}

int CellAt(Place place) {
    return 20 * place.row + place.column + 1;
}

constexpr Place Directions[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The size of the region of n's colour around n, by a breadth-first fill over rows and columns.
int RegionSize(const Grid& board, int n) {
    const std::int32_t color = board[n].Color;
    std::vector<bool> seen(Grid::CellCount + 1);
    std::vector<int> queue = {n};
    seen[n] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Place here = PlaceOf(queue[next]);
        for (const Place step : Directions) {
            const Place there = {here.row + step.row, here.column + step.column};
            if (OnBoard(there) && !seen[CellAt(there)] && board[CellAt(there)].Color == color) {
                seen[CellAt(there)] = true;
                queue.push_back(CellAt(there));
            }
        }
    }
    return static_cast<int>(queue.size());
}

// Every colour of the level, and now and then an empty cell, anywhere.
Grid RandomBoard(std::mt19937& random, int level) {
    std::uniform_int_distribution<std::int32_t> color(0, level + 3);
    Grid board;
    for (int n = 1; n <= Grid::CellCount; ++n) {
        board[n].Color = color(random);
    }
    return board;
}

} // namespace

// A cell can be played exactly when its group, found here without the rules' neighbour tests, holds
// at least two tiles; and the preview counts that group.
TEST(TileGroups, aCellIsPlayableExactlyWhenItsGroupHasTwoTilesOnRandomBoardsOfEveryLevel) {
    std::mt19937 random(19);
    for (int level = 1; level <= 3; ++level) {
        for (int round = 0; round < 300; ++round) {
            GameState state = WithGrid(RandomBoard(random, level));
            for (int n = 1; n <= Grid::CellCount; ++n) {
                const int size = state.Board()[n].Color == 0 ? 0 : RegionSize(state.Board(), n);
                ASSERT_EQ(state.HasPartner(n), size >= 2) << "level " << level << ", cell " << n;
                ASSERT_EQ(state.PreviewGroup(n), size >= 2 ? std::optional<std::int32_t>(size) : std::nullopt)
                    << "level " << level << ", cell " << n;
            }
        }
    }
}

// Every cell with a single partner in each of the four directions: where the board ends, the cell
// that the numbering puts next to it, across the row break, is no neighbour.
TEST(TileGroups, aPartnerCountsInEveryDirectionUpToEveryEdgeAndNeverBeyond) {
    for (int n = 1; n <= Grid::CellCount; ++n) {
        for (const Place step : Directions) {
            const Place there = {PlaceOf(n).row + step.row, PlaceOf(n).column + step.column};
            const int numbered = n + 20 * step.row + step.column;
            if (numbered < 1 || numbered > Grid::CellCount) {
                continue;
            }
            Grid board;
            board[n].Color = 3;
            board[numbered].Color = 3;
            GameState state = WithGrid(board);
            const bool neighbours = OnBoard(there);
            EXPECT_EQ(state.HasPartner(n), neighbours) << n << " and " << numbered;
            EXPECT_EQ(state.HasPartner(numbered), neighbours) << numbered << " and " << n;
            EXPECT_EQ(state.PreviewGroup(n), neighbours ? std::optional<std::int32_t>(2) : std::nullopt)
                << n << " and " << numbered;
        }
    }
}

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
        PartnerCase{"cell 240 with its partner on the left", {"..................44"}, 240, true},
        PartnerCase{"cell 21 with its only partner above in cell 1",
                    {"3", "3", "", "", "", "", "", "", "", "", "", ""},
                    21,
                    true}));

// MarkGroup is seen through the preview, which counts the group it marks.
TEST(MarkGroup, countsRingsAndUShapesOncePerCell) {
    GameState ring = WithBoard({"111.................", "121.................", "111................."});
    EXPECT_EQ(ring.PreviewGroup(181), 8);
    GameState u = WithBoard({"1.1.................", "1.1.................", "111................."});
    EXPECT_EQ(u.PreviewGroup(183), 7);
}

TEST(MarkGroup, countsTheWholeBoardOfOneColourFromAnyCell) {
    GameState state = WithBoard(std::vector<std::string>(12, std::string(20, '5')));
    for (int start : {1, 20, 121, 221, 240}) {
        EXPECT_EQ(state.PreviewGroup(start), 240) << "from " << start;
    }
}

TEST(MarkGroup, staysOnItsSideOfTheEdges) {
    // 20 and 21 are the same colour but a row apart; the group at 21 must not leak into 20.
    GameState state = WithBoard({"...................2", "22.................."});
    EXPECT_EQ(state.PreviewGroup(221), 2);
}

TEST(MarkGroup, countsEveryGroupAfresh) {
    GameState state = WithBoard({"3.44................", "33444..............."});
    EXPECT_EQ(state.PreviewGroup(221), 3);
    EXPECT_EQ(state.PreviewGroup(224), 5);
    EXPECT_EQ(state.GroupSize(), 5);
    EXPECT_EQ(state.PreviewGroup(221), 3) << "marks from an earlier group do not stay";
}
