#pragma once

#include <QRgb>

class TImageList;

// The side of a board square, in logical pixels.
constexpr int TileSize = 25;

// The seven TileSize x TileSize board pictures: picture 0 is an empty cell, picture k shows tile colour k.
// With symbols each tile colour also shows a shape of its own, in black or white, whichever contrasts
// more with its face, so that the colours can be told apart without telling the colours apart.
TImageList CreateTileImages(bool symbols = false);

// The contrast ratio of two sRGB colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(QRgb a, QRgb b);
