#pragma once

class QWidget;

// Expects the window's frame, as far as the window system reports it, centred on its screen's work
// area, to the pixel that an odd difference leaves over.
void ExpectCentredOnItsScreen(const QWidget& window);
