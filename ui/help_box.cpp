#include "help_box.h"

#include <QMessageBox>

namespace {

const char* const HelpText =
    "Zorbel räumt ein Brett aus 12 Zeilen und 20 Spalten farbiger Felder ab. Ein Klick entfernt eine "
    "Gruppe aus mindestens zwei gleichfarbigen Feldern, die waagerecht oder senkrecht aneinander "
    "grenzen: n Felder bringen n × n Punkte. Felder darüber fallen nach unten, leere Spalten rücken "
    "nach links zusammen. Das Spiel endet, wenn keine Gruppe mehr bleibt; ein leeres Brett bringt "
    "1000 Punkte dazu.\n\n"
    "Maus: linke Taste entfernt die Gruppe, rechte Taste zeigt ihren Wert.\n\n"
    "Auf dem Brett (Tab oder Umschalt+Tab dorthin):\n"
    "Pfeiltasten: ein Feld weiter\n"
    "Pos1, Ende: erstes, letztes Feld der Zeile\n"
    "Bild auf, Bild ab: oberstes, unterstes Feld der Spalte\n"
    "F3, Umschalt+F3: nächstes, voriges Feld mit Partner\n"
    "Leertaste, Eingabe: Gruppe entfernen\n"
    "Menütaste, Umschalt+F10: Wert der Gruppe zeigen\n\n"
    "Überall:\n"
    "Strg+N: neues Spiel\n"
    "Strg+Q: beenden\n"
    "F1: diese Hilfe\n"
    "F2: Symbole auf den Feldern ein- und ausschalten";

} // namespace

void ShowHelp(QWidget* parent) {
    QMessageBox::information(parent, "Hilfe", QString::fromUtf8(HelpText));
}
