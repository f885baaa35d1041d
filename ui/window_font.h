#pragma once

#include <QFont>

// The windows' font: "MS Sans Serif" where the system has it, else "Liberation Sans".
// Sizes are in pixels, as the window layouts are.
QFont WindowFont(int pixelSize = 11, bool bold = false);
