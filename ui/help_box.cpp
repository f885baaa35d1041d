#include "help_box.h"
#include "key_list.h"

#include <QMessageBox>

namespace {

constexpr const char* Rules =
    "Zorbel räumt ein Brett aus 12 Zeilen und 20 Spalten farbiger Felder ab. Ein Klick entfernt eine "
    "Gruppe aus mindestens zwei gleichfarbigen Feldern, die waagerecht oder senkrecht aneinander "
    "grenzen: n Felder bringen n × n Punkte. Felder darüber fallen nach unten, leere Spalten rücken "
    "nach links zusammen. Das Spiel endet, wenn keine Gruppe mehr bleibt; ein leeres Brett bringt "
    "1000 Punkte dazu.\n\n"
    "Maus: linke Taste entfernt die Gruppe, rechte Taste zeigt ihren Wert.";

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
    const QString text = QString::fromUtf8(Rules) + "\n\nAuf dem Brett (Tab oder Umschalt+Tab dorthin):\n" +
                         Listed(BoardKeys) + "\nÜberall:\n" + Listed(WindowKeys);
    QMessageBox::information(parent, "Hilfe", text.trimmed());
}
