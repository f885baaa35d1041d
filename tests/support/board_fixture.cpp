/*
 * Turns rows of text into a Grid and back, so tests can write and compare boards as strings.
 */
#include "board_fixture.h"

#include "game_state_setup.h"

#include <stdexcept>

Grid BoardFromRows(const std::vector<std::string>& rows) {
    if (rows.size() > Grid::Rows) {
        throw std::invalid_argument("too many rows");
    }
    Grid board;
    // Two rows start at 12 - 2 = 10 and so fill rows 10 and 11, the last two.
    const int firstRow = Grid::Rows - static_cast<int>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > Grid::Columns) {
            throw std::invalid_argument("a row has 20 cells: " + rows[r]);
        }
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char cell = rows[r][c];
            // '3' becomes colour 3, and '0' gives an empty cell just as '.' does.
            board[Grid::CellAt(firstRow + static_cast<int>(r), c)].Color = cell == '.' ? 0 : cell - '0';
        }
    }
    return board;
}

// Gives the full height and width, so a board written with short or missing rows comes back padded
// with '.'.
std::vector<std::string> RowsOf(const Grid& board) {
    std::vector<std::string> rows;
    for (int r = 0; r < Grid::Rows; ++r) {
        std::string row;
        for (int c = 0; c < Grid::Columns; ++c) {
            const int color = board[Grid::CellAt(r, c)].Color;
            row += color == 0 ? '.' : static_cast<char>('0' + color);
        }
        rows.push_back(row);
    }
    return rows;
}

void SetBoard(GameState& state, const std::vector<std::string>& rows) {
    GameStateSetup::SetBoard(state, BoardFromRows(rows));
}
