#pragma once

#include <QKeyEvent>
#include <QPushButton>

// Orca keeps keypad Enter for itself ("where am I"), but when it answers a key late, Qt hands the
// key on to the program. While a screen reader is active, that key is the reader's.
bool IsScreenReadersKey(const QKeyEvent& key);

// Outside a dialog a push button takes Enter only as a default button, which a screen reader then
// names as the window's default wherever the focus is. The button takes Return and Enter while it
// has the focus, as a dialog's buttons do, but not the screen reader's key.
void PressOnEnter(QPushButton* button);
