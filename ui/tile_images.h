#pragma once

class TImageList;

// The seven 25 x 25 board pictures: picture 0 is an empty cell, picture k shows tile colour k.
TImageList CreateTileImages();
