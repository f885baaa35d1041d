#pragma once

#include <array>

class QIcon;
class QPixmap;

// The sizes the program offers its icon in, to the window system and to the desktop's icon theme.
inline constexpr std::array<int, 5> ProgramIconSizes{16, 32, 48, 64, 128};

// The program icon as pixel art of 16 x 16 units, drawn without smoothing; a size that is a
// multiple of 16 gives every unit the same whole number of pixels.
QPixmap DrawProgramIcon(int size);

// The icon at every one of ProgramIconSizes.
QIcon ProgramIcon();
