#include "board_fixture.h"
#include "game_state_setup.h"
#include "high_score_window.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "multi_image.h"
#include "qt_printers.h"
#include "status_bar.h"
#include "tile_cursor.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The board as a screen reader reads it, through the accessibility interfaces alone.
class BoardTableTest : public MainWindowFixture {
protected:
    void Start(std::optional<bool> symbols = std::nullopt) {
        MainWindowFixture::Start(symbols);
        Activate();
        table_ = QAccessible::queryAccessibleInterface(Find<QWidget>("Panel1"));
        ASSERT_NE(table_, nullptr);
        ASSERT_NE(table_->tableInterface(), nullptr);
    }

    void EnterBoard() {
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("Panel1"));
    }

    QAccessibleInterface* Cell(int n) const {
        return table_->tableInterface()->cellAt(Grid::Row(n), Grid::Column(n));
    }

    int CursorCell() const { return form1_->findChild<TTileCursor*>()->Cell(); }

    // Every cell's name and rectangle against the board the rules hold and the tile on the screen.
    void ExpectTableShowsBoard() {
        const Grid& board = form1_->State().Board();
        for (int n = 1; n <= Grid::CellCount; ++n) {
            QAccessibleInterface* cell = table_->child(n - 1);
            ASSERT_NE(cell, nullptr) << n;
            EXPECT_EQ(cell, Cell(n)) << n;
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(table_->indexOfChild(cell), n - 1);
            // A reader reads a whole row by its cells' names: only the cursor's cell tells where
            // it is and its group.
            const QString color = ColorNames[board[n].Color];
            const QString place =
                QString("Zeile %1, Spalte %2: ").arg(Grid::Row(n) + 1).arg(Grid::Column(n) + 1);
            EXPECT_TRUE(n == CursorCell() ? cell->text(QAccessible::Name).startsWith(place + color)
                                          : cell->text(QAccessible::Name) == color)
                << n << " " << cell->text(QAccessible::Name).toStdString();
            EXPECT_EQ(cell->text(QAccessible::Description), "") << n;
            const QRect onScreen(Tile(n)->mapToGlobal(QPoint(0, 0)), Tile(n)->size());
            EXPECT_EQ(cell->rect(), onScreen) << n;
            EXPECT_EQ(table_->childAt(onScreen.center().x(), onScreen.center().y()), cell) << n;
        }
    }

    QAccessibleInterface* table_ = nullptr;
};

// Twelve rows of twenty cells, named and placed like the tiles, before and after moves.
TEST_F(BoardTableTest, showsEveryCellWithItsNameAndRectangleAfterMoves) {
    Start();
    EXPECT_EQ(table_->role(), QAccessible::Table);
    EXPECT_EQ(table_->tableInterface()->rowCount(), 12);
    EXPECT_EQ(table_->tableInterface()->columnCount(), 20);
    EXPECT_EQ(table_->childCount(), 240);
    const std::pair<int, QString> columns[] = {{0, "Spalte 1"}, {19, "Spalte 20"}};
    for (const auto& [column, description] : columns) {
        EXPECT_EQ(table_->tableInterface()->columnDescription(column), description);
    }
    const std::pair<int, QString> rows[] = {{0, "Zeile 1"}, {11, "Zeile 12"}};
    for (const auto& [row, description] : rows) {
        EXPECT_EQ(table_->tableInterface()->rowDescription(row), description);
    }
    ExpectTableShowsBoard();

    Play({"5", "43", "3216", "12345", "112233"});
    ExpectTableShowsBoard();
    for (const int n : {BottomLeft, BottomLeft + 2, BottomLeft}) {
        Click(n);
        ExpectTableShowsBoard();
    }
    EXPECT_EQ(form1_->State().Remaining(), 8) << "the three moves played";
    const QAccessibleTableCellInterface* corner = Cell(20)->tableCellInterface();
    EXPECT_EQ(corner->rowIndex(), 0);
    EXPECT_EQ(corner->columnIndex(), 19);
    EXPECT_EQ(corner->table(), table_);
}

// The cursor's cell is the table's focused child while the board has the focus. (That each step
// and move also gives it the focus anew, as an event, is heard on the platform's bus by
// scripts/play-by-screen-reader: off screen, Qt sends no accessibility events.)
TEST_F(BoardTableTest, makesTheCursorsCellTheFocusedChild) {
    Start();
    Play({"22", "11"});
    EXPECT_EQ(table_->focusChild(), nullptr) << "the board has no focus yet";
    EXPECT_FALSE(Cell(BottomLeft)->state().focused);
    EnterBoard();
    EXPECT_EQ(table_->focusChild(), Cell(BottomLeft));
    EXPECT_TRUE(Cell(BottomLeft)->state().focused);

    Key(Qt::Key_Right);
    EXPECT_EQ(table_->focusChild(), Cell(BottomLeft + 1));
    EXPECT_FALSE(Cell(BottomLeft)->state().focused);
    EXPECT_TRUE(Cell(BottomLeft + 1)->state().focused);

    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(table_->focusChild(), Cell(202));
    EXPECT_EQ(table_->focusChild()->text(QAccessible::Name), "Zeile 11, Spalte 2: leer");
    Key(Qt::Key_Tab);
    EXPECT_EQ(table_->focusChild(), nullptr);
    EXPECT_FALSE(Cell(202)->state().focused);
}

// The cursor's cell tells where it is, its colour and its group; the notification tells the points and
// tiles left after each move and what a preview found, also for a tile that stands alone.
TEST_F(BoardTableTest, tellsTheGroupTheScoreAndThePreview) {
    Start();
    Play({"2", "111", "1233"});
    EnterBoard();
    const struct {
        int cell;
        QString group;
    } cases[] = {
        {BottomLeft, "Zeile 12, Spalte 1: rot, 4 Felder, 16 Punkte"},
        {BottomLeft + 1, "Zeile 12, Spalte 2: blau, steht allein"},
        {BottomLeft + 2, "Zeile 12, Spalte 3: grün, 2 Felder, 4 Punkte"},
        {BottomLeft + 4, "Zeile 12, Spalte 5: leer"},
    };
    for (const auto& c : cases) {
        while (CursorCell() < c.cell) {
            Key(Qt::Key_Right);
        }
        EXPECT_EQ(Cell(c.cell)->text(QAccessible::Name), c.group) << c.cell;
    }
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(Find<QWidget>("Announcer"));
    while (CursorCell() > BottomLeft + 1) {
        Key(Qt::Key_Left);
    }
    Key(Qt::Key_Menu);
    EXPECT_EQ(notification->text(QAccessible::Name), "Vorschau: Zeile 12, Spalte 2: blau, steht allein");
    Key(Qt::Key_Left);
    Key(Qt::Key_Menu);
    const QString preview = "Vorschau: Zeile 12, Spalte 1: rot, 4 Felder, 16 Punkte";
    EXPECT_EQ(notification->text(QAccessible::Name), preview);
    Click(BottomLeft + 4, Qt::RightButton);
    EXPECT_EQ(notification->text(QAccessible::Name), preview) << "an empty cell has nothing to preview";
    Key(Qt::Key_Return);
    EXPECT_EQ(notification->text(QAccessible::Name),
              "+16 Punkte, Stand 16, 4 Restfelder. Hier: blau, 2 Felder, 4 Punkte");
    EXPECT_EQ(table_->text(QAccessible::Description), "") << "said once, by the notification";
    EXPECT_EQ(table_->focusChild()->text(QAccessible::Name), "Zeile 12, Spalte 1: blau, 2 Felder, 4 Punkte")
        << "blue fell next to blue";
}

// Each figure of the status bar is labelled by its caption.
TEST_F(BoardTableTest, labelsTheStatusFiguresByTheirCaptions) {
    Start();
    const auto* bar = Find<TStatusBar>("StatusBar1");
    const std::pair<int, int> pairs[] = {
        {ScoreCaption, ScorePanel}, {RemainingCaption, RemainingPanel}, {PreviewCaption, PreviewPanel}};
    for (const auto& [caption, figure] : pairs) {
        QObject* captionLabel = bar->findChild<QLabel*>(QString("StatusPanel%1").arg(caption));
        QObject* figureLabel = bar->findChild<QLabel*>(QString("StatusPanel%1").arg(figure));
        const auto relations =
            QAccessible::queryAccessibleInterface(figureLabel)->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << caption;
        EXPECT_EQ(relations[0].first->object(), captionLabel);
        EXPECT_EQ(relations[0].first->text(QAccessible::Name), bar->PanelText(caption));
    }
}

namespace {

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == QEvent::Show;
        return false;
    }

private:
    int count_ = 0;
};

} // namespace

// The cell under the cursor keeps the focus through a move, and a screen reader says nothing of a
// cell that takes the focus it has: a notification, shown anew each time, says what the key did.
// Keys that move the cursor leave it alone, since the new cell's focus says where it is.
TEST_F(BoardTableTest, saysWhatEachKeyDidThatLeavesTheCursorWhereItWas) {
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const struct {
        std::vector<std::string> board;
        Keys keys;
        int shown; // times the notification was shown
        QString said;
    } cases[] = {
        {{"2", "111", "1233"}, {{Qt::Key_Right, {}}}, 0, ""},
        {{"2", "111", "1233"},
         {{Qt::Key_Right, {}}, {Qt::Key_Space, {}}},
         1,
         "Zeile 12, Spalte 2: blau, steht allein"},
        {{"2", "111", "1233"},
         {{Qt::Key_F10, Qt::ShiftModifier}},
         1,
         "Vorschau: Zeile 12, Spalte 1: rot, 4 Felder, 16 Punkte"},
        {{"2", "111", "1233"},
         {{Qt::Key_Return, {}}},
         1,
         "+16 Punkte, Stand 16, 4 Restfelder. Hier: blau, 2 Felder, 4 Punkte"},
        {{"11"}, {{Qt::Key_Space, {}}}, 1, "+1004 Punkte, Stand 1004, 0 Restfelder. Spielende."},
        {{"2", "111", "1233"}, {{Qt::Key_Home, {}}}, 1, "Zeile 12, Spalte 1: rot, 4 Felder, 16 Punkte"},
        {{"2", "1"}, {{Qt::Key_F3, {}}}, 1, "Kein Feld hat mehr einen Partner."},
        {{"2", "1"}, {{Qt::Key_F2, {}}}, 1, "Symbole an"},
        {{"2", "1"}, {{Qt::Key_F2, {}}, {Qt::Key_F2, {}}}, 2, "Symbole aus"},
    };
    for (const auto& c : cases) {
        Start(false);
        Play(c.board);
        dialogs_.Then(&ModalScript::Cancel);
        auto* announcer = Find<QWidget>("Announcer");
        ASSERT_NE(announcer, nullptr);
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
        EXPECT_EQ(notification->role(), QAccessible::Notification);
        EXPECT_TRUE(announcer->geometry().isEmpty()) << "it takes no room on the screen";
        EnterBoard();
        ShowCounter shown;
        announcer->installEventFilter(&shown);
        for (const auto& [key, modifiers] : c.keys) {
            Key(key, modifiers);
        }
        EXPECT_EQ(shown.Count(), c.shown) << c.said.toStdString();
        if (!c.said.isEmpty()) {
            EXPECT_EQ(notification->text(QAccessible::Name), c.said);
        }
        TearDown();
    }
}

// A new game says its level, the tiles and the cell under the cursor.
TEST_F(BoardTableTest, saysANewGame) {
    Start();
    auto* announcer = Find<QWidget>("Announcer");
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(announcer)
                    ->text(QAccessible::Name)
                    .startsWith("Neues Spiel, Level normal, 240 Restfelder. Zeile 12, Spalte 1: "));
}

// The window and its status bar, the side panel and the level choice show a screen reader what
// they are: the panel holds the group, the group its options, named by the group's title.
TEST_F(BoardTableTest, showsTheWindowTheSidePanelAndTheLevelGroupByTheirRoles) {
    Start();
    const auto interface = [this](const char* name) {
        return QAccessible::queryAccessibleInterface(Find<QWidget>(name));
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form1_.get());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), form1_->windowTitle());
    EXPECT_EQ(interface("StatusBar1")->role(), QAccessible::StatusBar);
    EXPECT_EQ(interface("StatusBar1")->childCount(), 3) << "the figures, each read with its caption";

    QAccessibleInterface* panel = interface("Panel3");
    QAccessibleInterface* group = interface("RadioGroup1");
    EXPECT_EQ(panel->role(), QAccessible::Pane);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Level");
    EXPECT_EQ(group->parent(), panel);
    EXPECT_GE(panel->indexOfChild(group), 0);
    QStringList panelChildren;
    for (int i = 0; i < panel->childCount(); ++i) {
        panelChildren << panel->child(i)->object()->objectName();
    }
    panelChildren.sort();
    EXPECT_EQ(panelChildren, QStringList({"Button1", "Button2", "Button3", "Button4", "RadioGroup1"}));

    ASSERT_EQ(group->childCount(), 3);
    const char* const options[] = {"leicht", "normal", "schwer"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* option = group->child(i);
        EXPECT_EQ(option->role(), QAccessible::RadioButton);
        EXPECT_EQ(option->text(QAccessible::Name), options[i]);
        EXPECT_EQ(option->parent(), group);
        EXPECT_EQ(group->indexOfChild(option), i);
        EXPECT_EQ(option->state().checked, i == 1) << options[i];
        EXPECT_EQ(option->text(QAccessible::Description), QString("%1 von 3").arg(i + 1)) << options[i];
        EXPECT_EQ(option, interface(QString("RadioButton%1").arg(i + 1).toLatin1().constData()));
    }
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(group->child(2)->state().checked) << "pressed as a screen reader presses it";
}

// A level chosen during a game says that it counts from the next game on, until a game is dealt at
// it; the game under way keeps its level.
TEST_F(BoardTableTest, saysWhenAChosenLevelCounts) {
    Start();
    const auto description = [this](const char* option) {
        return QAccessible::queryAccessibleInterface(Find<QWidget>(option))->text(QAccessible::Description);
    };
    const QString waits = "3 von 3, gilt ab dem nächsten Spiel";
    EXPECT_EQ(description("RadioButton2"), "2 von 3");
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    EXPECT_EQ(description("RadioButton3"), waits);
    EXPECT_EQ(description("RadioButton2"), "2 von 3");
    EXPECT_EQ(form1_->State().Level(), 2);
    EXPECT_EQ(Panel(RemainingPanel), "240") << "the game under way goes on";

    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(description("RadioButton3"), "3 von 3");
    QTest::mouseClick(Find<QRadioButton>("RadioButton2"), Qt::LeftButton);
    EXPECT_EQ(description("RadioButton2"), "2 von 3, gilt ab dem nächsten Spiel");
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    EXPECT_EQ(description("RadioButton3"), "3 von 3") << "the game's own level again";
}

// The status bar's mouse hint is read as the keys that preview a group; a preview is read as shown,
// without the spaces that keep it off the panel's edge.
// Where the platform relates no caption to its figure, the caption "Vorschau" is read first.
TEST_F(BoardTableTest, readsTheKeysForThePreviewInPlaceOfTheMouseHint) {
    Start();
    Play({"2", "111", "1233"});
    QAccessibleInterface* preview = QAccessible::queryAccessibleInterface(
        Find<TStatusBar>("StatusBar1")->findChild<QLabel*>("StatusPanel5"));
    const auto heard = [](const QString& figure) {
        return TStatusBar::CaptionByRelation ? figure.trimmed() : "Vorschau " + figure.trimmed();
    };
    const QString keys = "Menü-Taste oder Umschalt+F10";
    EXPECT_EQ(preview->text(QAccessible::Name), heard(keys));
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");
    EnterBoard();
    Key(Qt::Key_Menu);
    EXPECT_EQ(preview->text(QAccessible::Name), heard(Panel(PreviewPanel)));
    EXPECT_NE(Panel(PreviewPanel), " Rechte Maustaste");
    Key(Qt::Key_Space);
    EXPECT_EQ(preview->text(QAccessible::Name), heard(keys));
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");
}

// The high score window opens on the entry just placed, heard as new; it goes below an entry of
// equal points.
TEST_F(BoardTableTest, opensTheHighScoreWindowOnTheNewEntry) {
    Start();
    Play({"11"});
    GameStateSetup::ChangeHighScores(form1_->State(), [](HighScoreTables& t) {
        t[1][0] = {"Anna", 1004};
        t[1][1] = {"Bert", 1004};
    });
    QWidget* focused = nullptr;
    dialogs_.Then([](QWidget* dialog) { ModalScript::TypeName(dialog, "Cleo"); });
    dialogs_.Then([&focused](QWidget* window) {
        focused = window->focusWidget();
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    });
    Click(BottomLeft);
    ASSERT_TRUE(dialogs_.Done());
    EXPECT_EQ(focused, form3_->NameLabel(2, 3));
    EXPECT_EQ(form3_->NameLabel(2, 3)->accessibleName(), "normal, Platz 3: Cleo, 1004 Punkte, neu");
    EXPECT_EQ(form3_->NameLabel(2, 2)->accessibleName(), "normal, Platz 2: Bert, 1004 Punkte");

    dialogs_.Then([&focused](QWidget* window) {
        focused = window->focusWidget();
        ModalScript::Close(window);
    });
    QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
    ASSERT_TRUE(dialogs_.Done());
    EXPECT_EQ(focused, form3_->findChild<QPushButton*>("Button1")) << "no entry is new any more";
    EXPECT_EQ(form3_->NameLabel(2, 3)->accessibleName(), "normal, Platz 3: Cleo, 1004 Punkte");
}
