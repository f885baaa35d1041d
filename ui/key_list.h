#pragma once

#include <array>
#include <string_view>

// Every key of the game and what it does, written once for the F1 help and the usage on the terminal.
struct KeyUse {
    std::string_view keys;
    std::string_view use;
};

// On the board, which Tab reaches.
constexpr std::array BoardKeys{
    KeyUse{"Pfeiltasten", "ein Feld weiter"},
    KeyUse{"Pos1, Ende", "erstes, letztes Feld der Zeile"},
    KeyUse{"Bild auf, Bild ab", "oberstes, unterstes Feld der Spalte"},
    KeyUse{"F3, Umschalt+F3", "nächstes, voriges Feld mit Partner"},
    KeyUse{"Leertaste, Eingabe", "Gruppe entfernen"},
    KeyUse{"Menütaste, Umschalt+F10", "Wert der Gruppe zeigen"},
};

// Anywhere in the main window.
constexpr std::array WindowKeys{
    KeyUse{"Strg+N", "neues Spiel"},
    KeyUse{"Strg+Q", "beenden"},
    KeyUse{"F1", "Hilfe zu Regeln und Tasten"},
    KeyUse{"F2", "Symbole auf den Feldern ein- und ausschalten (bleibt gespeichert)"},
};
