#pragma once

#include "fixed_dialog.h"

class QLabel;
class QPushButton;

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

    // Shows an entry in its labels, no longer marked as just placed. A screen reader finds each
    // table as a list named by its title, and each place as an item of it that Tab stops at after
    // "Schliessen": the name label, read as the whole entry, such as "normal, Platz 1: Leser, 523
    // Punkte", or "normal, Platz 4: frei" where no one has the place yet.
    void ShowEntry(int level, int rank, const QString& name, int points);
    // The entry just placed, one at a time until the next filling: a screen reader hears it as new,
    // and it has the focus when the window opens, in place of "Schliessen".
    void MarkPlaced(int level, int rank);

protected:
    void showEvent(QShowEvent* event) override;
    // Enter and Space close the window from an entry too, as from "Schliessen". Down and Up step
    // from an entry to the next and the previous place, across the levels as Tab does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StepEntry(int step);

    QPushButton* close_;
    QLabel* placed_ = nullptr;
};
