#pragma once

#include "grid.h"

#include <string>
#include <vector>

class GameState;

// Boards written as text: up to 12 rows, bottom-aligned as the board settles; '.' is an empty
// cell, a digit its colour. Missing rows at the top and missing cells at a row's right are empty.
Grid BoardFromRows(const std::vector<std::string>& rows);
std::vector<std::string> RowsOf(const Grid& board);

// Puts the board into the game and counts its tiles into Remaining, as a turn would leave them.
void SetBoard(GameState& state, const std::vector<std::string>& rows);
