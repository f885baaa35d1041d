#pragma once

#include "game_state.h"
#include "image_list.h"

#include <QWidget>

#include <vector>

class InputHold;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class TAboutBox;
class TForm3;
class TMultiImage;
class TStatusBar;
class TTileCursor;

// The application title: the program file's name without its extension, every character after
// the first in lower case. It captions the message and error boxes.
QString ApplicationTitle(const QString& programFile);

// The cell a tile shows: its name is "MultiImage" and the cell number, its only link to its cell.
int CellOf(const TMultiImage* tile);

// The main window: the board, the level choice, four buttons and the status bar.
// It owns the game state and hands every move to the rules.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and starts the first game (loading "scores.dat" on the way).
    TForm1();

    // The secondary windows are created after the main window and live as long as it does.
    void SetSecondaryWindows(TAboutBox* aboutBox, TForm3* form3);

    GameState& State() { return state_; }
    void InitGame();
    void ShowImages();
    void ShowScores();

protected:
    // The board's keys: the arrows move the cursor, the others play its tile as a mouse button would.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateBoard();
    void CreateSidePanel();
    void ChainTabOrder();
    void FormCreate();
    void ShowStatus();
    void ShowError(const ScoreFileError& error);
    void MultiImageClick(TMultiImage* sender, Qt::MouseButton button);
    bool BoardKeyPress(const QKeyEvent& key);
    // The board's accessible name: where the cursor is and what it holds.
    void DescribeCursor();
    void EndGame();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    GameState state_;
    TImageList ImageList1;
    InputHold* hold_;
    TAboutBox* AboutBox = nullptr;
    TForm3* Form3 = nullptr;

    QFrame* Panel1;
    std::vector<TMultiImage*> tiles_; // in the order the window owns them, which is the cells' order
    TTileCursor* cursor_;
    QFrame* Panel3;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    TStatusBar* StatusBar1;
};
