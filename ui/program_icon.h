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

// From this size up the desktop icon is drawn smooth.
inline constexpr int SmoothIconSize = 48;

// The icon for the desktop's icon theme: the same design without its frame, on a transparent
// background. Below SmoothIconSize it is the pixel art, at a multiple of 16 pixels; from there up
// the field and each tile are rounded shapes with smoothed edges.
QImage DrawDesktopIcon(int size);

// The smooth desktop icon as scalable vector graphics of 16 x 16 units.
QByteArray DesktopIconSvg();
