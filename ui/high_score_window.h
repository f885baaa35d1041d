#pragma once

#include "fixed_dialog.h"

class QLabel;

// "Bestenliste": the three high score tables side by side. The window holds no scores; its owner
// fills the entry labels before each showing.
class TForm3 : public TFixedDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Label1 to Label9: titles and column heads, three per table. Label10 to Label39: the entries,
    // ten per table, names before points. Null outside 1 to 39.
    QLabel* Label(int number) const;

    // The entry labels of level 1 to LevelCount and rank 1 to RanksPerLevel. Entries show their
    // text exactly, "&" and markup included.
    QLabel* NameLabel(int level, int rank) const;
    QLabel* PointsLabel(int level, int rank) const;

    // Shows an entry in its labels. A screen reader reads the whole entry, such as "normal, Platz 1:
    // Leser, 523 Punkte", as the name label, and skips the points label; an empty one, which has no points,
    // not at all.
    void ShowEntry(int level, int rank, const QString& name, int points);
};
