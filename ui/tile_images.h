#pragma once

class TImageList;

// The side of a board square, in logical pixels.
constexpr int TileSize = 25;

// The seven TileSize x TileSize board pictures: picture 0 is an empty cell, picture k shows tile colour k.
TImageList CreateTileImages();
