#pragma once

class QWidget;

// How long a check waits for a state, a window shown or a repaint done, before it gives up: only a
// test that hangs ever reaches it, so it is generous enough for a machine under full load, under
// Wine too, and shorter than the test runner's own limit, so that the failed wait is the report.
inline constexpr int StateWaitBound = 120'000; // milliseconds

// Expects the window's frame, as far as the window system reports it, centred on its screen's work
// area, to the pixel that an odd difference leaves over.
void ExpectCentredOnItsScreen(const QWidget& window);
