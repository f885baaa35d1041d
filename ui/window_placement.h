#pragma once

class QWidget;

// Places a top-level window as a player expects: the first time it is shown it is centred on its
// screen's work area with its frame, as far as the window system reports the frame; every later
// showing puts it back exactly where it was when it was hidden, also after the window manager moved
// it. In a page, which has no window manager, the window also makes itself active as it opens, and
// the window below it active as it closes. The placement lives as long as the window.
void KeepWindowPlacement(QWidget* window);
