#pragma once

class GameState;
class Grid;

// Where the board's keys take the cursor from cell n. A line's first or last tile is found from the
// line's end; a line without tiles takes the cursor to its end cell.
int FirstTileInRow(const Grid& board, int n);
int LastTileInRow(const Grid& board, int n);
int TopTileInColumn(const Grid& board, int n);
int BottomTileInColumn(const Grid& board, int n);

// The next cell after n in reading order (step 1) or before it (step -1), going round the board,
// whose tile has a partner; n itself when no other cell has one.
int NextPlayableCell(const GameState& state, int n, int step);
