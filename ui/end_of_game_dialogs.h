#pragma once

#include <optional>

class QString;
class QWidget;

// "Game Over !" in a plain box over the parent: no icon, one "OK", text and button centred, and
// wide enough that a window manager shows the whole caption in its title bar. A screen reader hears
// the score, such as "Endstand: 523 Punkte.", after the text.
void ShowGameOver(QWidget* parent, const QString& caption, const QString& score);

// Asks for the name of a new high score entry, centred on the screen, the prompt wrapped above the
// field; a screen reader hears the score after the prompt. The name as typed, up to 255 characters;
// nothing when the player cancels.
std::optional<QString> AskForName(const QString& score);
