#pragma once

#include <QAccessible>
#include <QFrame>

#include <functional>

// The frame that holds the board's tiles. A screen reader sees it as a table of Grid::Rows rows and
// Grid::Columns columns whose cells are the board's cells, numbered like the board's; the cell
// under the keyboard's cursor is the table's current cell and takes the focus while the frame has it.
class TBoardPanel : public QFrame {
    Q_OBJECT

public:
    // What the table tells about cell n; the board's owner knows the game.
    struct Reading {
        std::function<QString(int n)> Name;
        // The cell's rectangle in panel coordinates.
        std::function<QRect(int n)> Rect;
        std::function<int()> CurrentCell;
    };

    explicit TBoardPanel(QWidget* parent);

    const Reading& Read() const { return reading_; }
    void SetReading(Reading reading);

    // Tells a screen reader that the current cell, or what it shows, changed: while the panel has
    // the focus, the current cell takes it anew, so the reader says its name.
    void AnnounceCurrentCell();
    // Tells a screen reader that cell n shows another colour, so that it reads the cell's name again;
    // the focused cell tells it with AnnounceCurrentCell.
    void AnnounceCellChanged(int n);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void AnnounceCell(QAccessible::Event type, int n);

    Reading reading_;
    int named_ = 0; // the cell last said to be current; 0: none yet
};

// Lets a screen reader find the board's table; called once before the first board panel is made.
void ExposeBoardPanels();
