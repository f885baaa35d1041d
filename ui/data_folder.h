#pragma once

class QString;
class QWidget;

// The folder a start from the desktop menu keeps "scores.dat" in, so that every such start finds the
// same list: "zorbel" in the player's data folder, $XDG_DATA_HOME or else ~/.local/share.
QString DataFolder();

// Makes DataFolder() where it is missing and makes it the working directory. Where that fails, says
// why in a box captioned `caption`, and on standard error for a start from a terminal, and returns
// false.
bool EnterDataFolder(const QString& caption);
