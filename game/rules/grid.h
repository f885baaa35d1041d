#pragma once

#include <array>
#include <cstdint>

struct Cell {
    std::int32_t Color = 0; // 0 = empty, 1 to 6 = tile colour and picture number
    bool Marked = false;    // set only while a group is being examined
};

// The 20 x 12 board. Cells are numbered 1 to 240 row by row from the top left;
// the neighbour tests never wrap around an edge.
class Grid {
public:
    static constexpr int Columns = 20;
    static constexpr int Rows = 12;
    static constexpr int CellCount = Columns * Rows;

    Cell& operator[](int n) { return cells_[n - 1]; }
    const Cell& operator[](int n) const { return cells_[n - 1]; }

    // Rows and columns count from 0 at the top left.
    static constexpr int Row(int n) { return (n - 1) / Columns; }
    static constexpr int Column(int n) { return (n - 1) % Columns; }
    static constexpr int CellAt(int row, int column) { return 1 + row * Columns + column; }

    static constexpr bool HasAbove(int n) { return n > Columns; }
    static constexpr bool HasBelow(int n) { return n <= CellCount - Columns; }
    static constexpr bool HasLeft(int n) { return n % Columns != 1; }
    static constexpr bool HasRight(int n) { return n % Columns != 0; }

private:
    std::array<Cell, CellCount> cells_{};
};
