#pragma once

class QIcon;
class QPixmap;

// The program icon as pixel art of 16 x 16 units, drawn without smoothing; a size that is a
// multiple of 16 gives every unit the same whole number of pixels.
QPixmap DrawProgramIcon(int size);

// The icon at 16, 32, 48, 64 and 128 pixels.
QIcon ProgramIcon();
