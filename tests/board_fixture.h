#pragma once

#include "grid.h"

#include <string>
#include <vector>

// Boards written as text: up to 12 rows, bottom-aligned as the board settles; '.' is an empty
// cell, a digit its colour. Missing rows at the top and missing cells at a row's right are empty.
Grid BoardFromRows(const std::vector<std::string>& rows);
std::vector<std::string> RowsOf(const Grid& board);
