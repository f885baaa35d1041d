/*
 * Joins the rules, filled with the game's own constants, and the two key tables into one text and
 * shows it in a modal box, returning once that is closed.
 */
#include "help_box.h"

#include "game_state.h"
#include "grid.h"
#include "key_list.h"

#include <QMessageBox>

namespace {

// The board's size and the bonus come in as %1 to %3.
constexpr const char* Rules =
    "Zorbel räumt ein Brett aus %1 Zeilen und %2 Spalten farbiger Felder ab. Ein Klick entfernt eine "
    "Gruppe aus mindestens zwei gleichfarbigen Feldern, die waagerecht oder senkrecht aneinander "
    "grenzen: n Felder bringen n × n Punkte. Felder darüber fallen nach unten, leere Spalten rücken "
    "nach links zusammen. Das Spiel endet, wenn keine Gruppe mehr bleibt; ein leeres Brett bringt "
    "%3 Punkte dazu.\n\n"
    "Maus: linke Taste entfernt die Gruppe, rechte Taste zeigt ihren Wert.";

// Gives one line per entry, such as "F1: Hilfe zu Regeln und Tasten". A string_view need not end
// in a null, so its size goes along.
template <std::size_t Count> QString Listed(const std::array<KeyUse, Count>& keys) {
    QString text;
    for (const KeyUse& key : keys) {
        text += QString::fromUtf8(key.keys.data(), qsizetype(key.keys.size())) + ": " +
                QString::fromUtf8(key.use.data(), qsizetype(key.use.size())) + "\n";
    }
    return text;
}

} // namespace

void ShowHelp(QWidget* parent) {
    // Each arg() fills the lowest marker left, so the calls must keep the order of %1 to %3.
    const QString rules =
        QString::fromUtf8(Rules).arg(Grid::Rows).arg(Grid::Columns).arg(GameState::BoardClearBonus);
    const QString text = rules + "\n\nAuf dem Brett (Tab oder Umschalt+Tab dorthin):\n" + Listed(BoardKeys) +
                         "\nÜberall:\n" + Listed(WindowKeys);
    QMessageBox::information(parent, "Hilfe", text.trimmed());
}
