#pragma once

#include <array>

class QByteArray;
class QIcon;
class QImage;
class QPixmap;

// The sizes the program offers its icon in to the window system.
inline constexpr std::array<int, 5> ProgramIconSizes{16, 32, 48, 64, 128};

// The sizes of the desktop icon theme's pictures, up to what a software centre shows.
inline constexpr std::array<int, 7> DesktopIconSizes{16, 32, 48, 64, 128, 256, 512};

// The program icon as pixel art of 16 x 16 units, drawn without smoothing; a size that is a
// multiple of 16 gives every unit the same whole number of pixels.
QPixmap DrawProgramIcon(int size);

// The icon at every one of ProgramIconSizes.
QIcon ProgramIcon();

// The icon for the desktop's icon theme: the same design without its frame, on a transparent
// background, at any multiple of 16 pixels.
QImage DrawDesktopIcon(int size);

// The desktop icon as scalable vector graphics of 16 x 16 units.
QByteArray DesktopIconSvg();
