#pragma once

#include "game_state.h"
#include "image_list.h"

#include <QWidget>

#include <optional>
#include <vector>

class InputHold;
class QButtonGroup;
class QFrame;
class TBoardPanel;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class TAboutBox;
class TAnnouncer;
class TForm3;
class TMultiImage;
class TStatusBar;
class TTileCursor;

// The application title: the program file's name without its extension, every character after
// the first in lower case. It captions the message and error boxes.
QString ApplicationTitle(const QString& programFile);

// The main window's status bar panels, left to right: each figure stands right of its caption.
enum StatusPanel { ScoreCaption, ScorePanel, RemainingCaption, RemainingPanel, PreviewCaption, PreviewPanel };

// The main window: the board, the level choice, four buttons and the status bar.
// It owns the game state and hands every move to the rules.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and starts the first game (loading "scores.dat" on the way). The tiles show
    // symbols when `symbols` says so, else as the player last chose with the key (remembered in the
    // user's settings); by default they do not.
    explicit TForm1(std::optional<bool> symbols = std::nullopt);

    // The secondary windows are created after the main window and live as long as it does.
    void SetSecondaryWindows(TAboutBox* aboutBox, TForm3* form3);

    GameState& State() { return state_; }
    void InitGame();
    void ShowImages();
    void ShowScores();

protected:
    // The board's keys: the arrows move the cursor, the others play its tile as a mouse button would.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's shortcuts: Ctrl+N, Ctrl+Q, F1 for the help and F2 for the symbols.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void CreateBoard();
    void CreateSidePanel();
    void ChainTabOrder();
    void FormCreate();
    // The score and the tiles left, in the status bar.
    void ShowStatus();
    void ShowError(const ScoreFileError& error);
    // The level options' descriptions for a screen reader: whether the chosen one waits for the
    // next game.
    void DescribeLevels();
    void MultiImageClick(TMultiImage* sender, Qt::MouseButton button);
    // The cell a tile shows: its place in tiles_.
    int CellOf(const TMultiImage* tile) const;
    bool BoardKeyPress(const QKeyEvent& key);
    // The cell a board key other than the arrows takes the cursor to.
    std::optional<int> CursorTarget(const QKeyEvent& key) const;
    // Tells a screen reader where the cursor is: its cell takes the focus.
    void DescribeCursor();
    // What a screen reader says of cell n: its row, column and colour, and its group if any.
    QString CellReading(int n);
    // The same without the row and column, e.g. "rot, 3 Felder, 9 Punkte".
    QString TileReading(int n);
    // The text, followed by cell n's group when it has one or stands alone.
    QString WithGroup(const QString& text, int n);
    // What a move that brought `points` did: the score, the tiles left and what now lies under the
    // cursor, or that the game is over.
    QString MoveReading(std::int32_t points, bool over);
    // What a screen reader says of cell n's group, given the rules' preview of it: its size and
    // worth, or that the tile stands alone.
    QString GroupDescription(int n, std::optional<std::int32_t> groupSize) const;
    void ExposeBoard();
    void ShowSymbols(bool on);
    void ToggleSymbols();
    void EndGame();
    // Marks the entry of `points` just placed in the running game's table in the high score window.
    void MarkPlacedEntry(std::int32_t points);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    GameState state_;
    bool symbols_;
    TImageList ImageList1;
    InputHold* hold_;
    TAboutBox* AboutBox = nullptr;
    TForm3* Form3 = nullptr;

    TBoardPanel* Panel1;
    std::vector<TMultiImage*> tiles_; // tile n - 1 shows cell n
    TTileCursor* cursor_;
    TAnnouncer* announcer_;
    QFrame* Panel3;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QButtonGroup* LevelChoice; // RadioButton1 to 3, with their levels as ids
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    TStatusBar* StatusBar1;
};
