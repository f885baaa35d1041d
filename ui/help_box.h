#pragma once

class QWidget;

// The short German help that F1 shows: the rules and every key, in a message box titled "Hilfe".
void ShowHelp(QWidget* parent);
