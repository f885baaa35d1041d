#include "board_fixture.h"
#include "game_state_setup.h"
#include "high_score_window.h"
#include "image_list.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "multi_image.h"
#include "qt_printers.h"
#include "scratch_directory.h"
#include "status_bar.h"
#include "tile_cursor.h"
#include "tile_images.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Step {
    Qt::Key key;
    int count;
};

} // namespace

// The program's windows, driven by keys that go through the main window's own routing, as the
// platform delivers them.
class KeyboardPlayTest : public MainWindowFixture {
protected:
    void Start() {
        MainWindowFixture::Start();
        Activate();
    }

    void Keys(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            for (int i = 0; i < step.count; ++i) {
                Key(step.key);
            }
        }
    }

    // From "Beenden", where the focus is at start, one step back reaches the board.
    void EnterBoard() {
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), Board());
    }

    // Arrow keys from wherever the cursor is to cell n.
    void MoveCursorTo(int n) {
        const int from = Cursor()->Cell();
        const int rows = Grid::Row(n) - Grid::Row(from);
        const int columns = Grid::Column(n) - Grid::Column(from);
        Keys({{rows < 0 ? Qt::Key_Up : Qt::Key_Down, std::abs(rows)},
              {columns < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(columns)}});
        ASSERT_EQ(Cursor()->Cell(), n);
    }

    QWidget* Board() const { return Find<QWidget>("Panel1"); }
    TTileCursor* Cursor() const { return form1_->findChild<TTileCursor*>(); }
};

// A whole game without the mouse: every move is compared with the same move played by the rules on
// a copy of the game, and the name is typed into the prompt.
TEST_F(KeyboardPlayTest, playsAWholeGameWithKeysAloneToTheHighScoreWindow) {
    Start();
    GameState& state = form1_->State();
    GameState seeded(20261216);
    GameStateSetup::SetHighScores(seeded, state.HighScores());
    seeded.Deal(2);
    state = seeded;
    form1_->ShowImages();
    EnterBoard();

    GameState rules = state;
    const Qt::Key plays[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter};
    int moves = 0;
    for (bool over = false; !over; ++moves) {
        int n = Grid::CellCount;
        while (n > 0 && !rules.HasPartner(n)) {
            --n;
        }
        ASSERT_GT(n, 0) << "the game is over only when the last move says so";
        MoveCursorTo(n);

        if (moves % 2 == 0) {
            Key(Qt::Key_Menu);
        } else {
            Key(Qt::Key_F10, Qt::ShiftModifier);
        }
        const std::optional<std::int32_t> groupSize = rules.PreviewGroup(n);
        ASSERT_TRUE(groupSize.has_value());
        EXPECT_EQ(Panel(PreviewPanel), QString::fromStdString(GameState::PreviewText(*groupSize)))
            << "move " << moves;

        GameState next = rules;
        ASSERT_TRUE(next.RemoveGroup(n));
        over = next.FinishRemoval();
        if (over) {
            dialogs_.Then([](QWidget* prompt) {
                QTest::keyClicks(prompt->focusWidget(), "Tastatur");
                QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
            });
            // The new entry has the focus there, and Enter closes the window from it.
            dialogs_.Then([](QWidget* window) { QTest::keyClick(window->windowHandle(), Qt::Key_Return); });
        }
        Key(plays[moves % 3]);
        rules = next;
        ASSERT_EQ(RowsOf(state.Board()), RowsOf(rules.Board())) << "move " << moves;
        ASSERT_EQ(Pictures(), RowsOf(rules.Board())) << "move " << moves;
        EXPECT_EQ(Panel(RemainingPanel), QString::number(rules.Remaining()));
        if (!over) {
            EXPECT_EQ(Panel(ScorePanel), QString::number(rules.Score()));
            EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");
        }
    }
    EXPECT_GT(moves, 10);
    ASSERT_TRUE(dialogs_.Done());
    ASSERT_EQ(dialogs_.SeenDialogs().size(), 2u);
    EXPECT_EQ(dialogs_.SeenDialogs()[0].title, "Bestenliste");
    EXPECT_EQ(dialogs_.SeenDialogs()[1].className, "TForm3");
    EXPECT_EQ(form3_->Label(20)->text(), "Tastatur");
    EXPECT_EQ(form3_->Label(25)->text(), QString::number(rules.Score()));
    EXPECT_EQ(Panel(ScorePanel), QString::number(rules.Score()));
    EXPECT_EQ(form1_->focusWidget(), Board()) << "the board has the focus again once the window is active";
}

// The cursor starts bottom left, stops at every edge and keeps its place across turns and games.
TEST_F(KeyboardPlayTest, movesTheCursorOneTileAndStopsAtTheEdges) {
    Start();
    EXPECT_EQ(Cursor()->Cell(), BottomLeft);
    EnterBoard();
    struct Case {
        std::vector<Step> keys;
        int cell;
    };
    const Case cases[] = {
        {{{Qt::Key_Left, 1}, {Qt::Key_Down, 1}}, BottomLeft},
        {{{Qt::Key_Up, 1}, {Qt::Key_Right, 1}}, 202},
        {{{Qt::Key_Up, 30}}, 2},
        {{{Qt::Key_Right, 30}}, 20},
        {{{Qt::Key_Down, 30}}, 240},
        {{{Qt::Key_Left, 30}, {Qt::Key_Up, 30}}, 1},
    };
    for (const Case& c : cases) {
        Keys(c.keys);
        EXPECT_EQ(Cursor()->Cell(), c.cell);
    }
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(Cursor()->Cell(), 1) << "a new game keeps the cursor's place";
}

// The focus stays on "Beenden" at start, and a click on a tile never takes it: Enter still presses
// the focused button afterwards.
TEST_F(KeyboardPlayTest, aTileClickLeavesTheFocusWhereItWas) {
    Start();
    Play({"33", "11"});
    ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("Button1"));
    Click(BottomLeft, Qt::RightButton);
    Click(BottomLeft, Qt::LeftButton);
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({"33"}))) << "the click played";
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Button1"));

    EnterBoard();
    Click(240, Qt::LeftButton);
    Click(BottomLeft, Qt::RightButton);
    EXPECT_EQ(Panel(PreviewPanel), " 4 Punkte ( 2 Felder )")
        << "the mouse reaches the tiles through the cursor";
    EXPECT_EQ(QApplication::focusWidget(), Board());
    EXPECT_EQ(Cursor()->Cell(), BottomLeft) << "the mouse does not move the cursor";

    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    EXPECT_FALSE(form1_->isVisible()) << "Enter on Beenden ends the program";
}

// Without the focus the board shows exactly the tile pictures; with it, only the cursor's tile differs.
TEST_F(KeyboardPlayTest, drawsOverTheTilesOnlyWhileTheBoardHasTheFocus) {
    Start();
    Play({"1234560", "6543210"});
    const TImageList pictures = CreateTileImages();
    const qreal ratio = Board()->devicePixelRatioF();
    const auto changedTiles = [&] {
        const QImage board = Board()->grab().toImage();
        std::vector<int> changed;
        for (int n = 1; n <= Grid::CellCount; ++n) {
            const QRect tile(Tile(n)->geometry().topLeft() * ratio, Tile(n)->size() * ratio);
            const QImage shown = board.copy(tile).convertToFormat(QImage::Format_RGB32);
            const QImage picture =
                pictures.Draw(Tile(n)->ImageIndex(), ratio).toImage().convertToFormat(QImage::Format_RGB32);
            if (shown != picture) {
                changed.push_back(n);
            }
        }
        return changed;
    };
    EXPECT_EQ(changedTiles(), std::vector<int>{});
    EnterBoard();
    EXPECT_EQ(changedTiles(), std::vector<int>{BottomLeft});
    Key(Qt::Key_Right);
    EXPECT_EQ(changedTiles(), std::vector<int>{BottomLeft + 1});
    Key(Qt::Key_Tab);
    EXPECT_EQ(changedTiles(), std::vector<int>{});
}

// A screen reader hears the cursor's colour, row and column, as the cursor moves and as the board
// changes under it: the cell under the cursor is the board's focused cell, named by its place and
// colour. The board keeps its name.
TEST_F(KeyboardPlayTest, namesTheCursorsCellForScreenReaders) {
    Start();
    const std::string bottom = "1234560";
    Play({"2", "1", bottom});
    EnterBoard();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Board());
    const auto expectCell = [board](const QString& place, const QString& color) {
        EXPECT_TRUE(board->focusChild()->text(QAccessible::Name).startsWith(place + ": " + color))
            << board->focusChild()->text(QAccessible::Name).toStdString();
    };
    for (int c = 0; c < 7; ++c) {
        expectCell(QString("Zeile 12, Spalte %1").arg(c + 1), ColorNames[bottom[c] - '0']);
        Key(Qt::Key_Right);
    }
    Keys({{Qt::Key_Left, 7}, {Qt::Key_Up, 2}});
    expectCell("Zeile 10, Spalte 1", "blau");
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    expectCell("Zeile 11, Spalte 1", "leer");
    EXPECT_EQ(board->text(QAccessible::Name), "Spielfeld");
}

// A key arriving while the board repaints waits for the turn to end, as a click does: handled at
// once it would clear the board inside the first turn, which would then add the bonus twice.
TEST_F(KeyboardPlayTest, aKeyArrivingDuringTheRefreshIsHandledAfterTheTurn) {
    Start();
    Play({"22", "11"});
    EnterBoard();
    PostOnPaint injector([this] {
        QCoreApplication::postEvent(form1_->windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}));
    });
    Tile(BottomLeft)->installEventFilter(&injector);
    dialogs_.Then(&ModalScript::Cancel);
    Key(Qt::Key_Return);
    Tile(BottomLeft)->removeEventFilter(&injector);
    ASSERT_TRUE(injector.Posted());
    EXPECT_EQ(dialogs_.SeenDialogs().size(), 1u) << "one end of the game";
    EXPECT_EQ(Panel(ScorePanel), "1008") << "4 + 4 + 1000, the bonus once";
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({})));
}

// Holding Enter down must not clear group after group: like a held mouse button, it plays once.
TEST_F(KeyboardPlayTest, aHeldKeyRepeatsTheCursorsStepsButNeverATurn) {
    Start();
    Play({"2", "1", "11"});
    EnterBoard();
    const auto repeat = [this](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, {}, true);
        QCoreApplication::sendEvent(form1_->windowHandle(), &press);
    };
    repeat(Qt::Key_Return);
    repeat(Qt::Key_Menu);
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({"2", "1", "11"})));
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");
    repeat(Qt::Key_Right);
    EXPECT_EQ(Cursor()->Cell(), BottomLeft + 1);
}
