#pragma once

#include "fixed_dialog.h"

class QLabel;

// "Bestenliste": the three high score tables side by side. The window holds no scores; its owner
// fills the entry labels before each showing.
class TForm3 : public TFixedDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Label1 to Label9: titles and column heads, three per table. For table t (0 "leicht",
    // 1 "normal", 2 "schwer") and rank i (1 to 5), Label(10 t + 9 + i) holds the name and
    // Label(10 t + 14 + i) the points. Entries show their text exactly, "&" and markup included.
    // Null outside 1 to 39.
    QLabel* Label(int number) const;
};
