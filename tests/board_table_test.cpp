#include "board_fixture.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "multi_image.h"
#include "qt_printers.h"
#include "status_bar.h"
#include "tile_cursor.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int BottomLeft = 221;

const char* const ColorNames[] = {"leer", "rot", "blau", "grün", "gelb", "pink", "orange"};

} // namespace

// The board as a screen reader reads it, through the accessibility interfaces alone.
class BoardTableTest : public MainWindowFixture {
protected:
    void Start() {
        MainWindowFixture::Start();
        QApplication::setActiveWindow(form1_.get());
        table_ = QAccessible::queryAccessibleInterface(Find<QWidget>("Panel1"));
        ASSERT_NE(table_, nullptr);
        ASSERT_NE(table_->tableInterface(), nullptr);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(form1_->windowHandle(), key, modifiers);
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
            EXPECT_EQ(cell->text(QAccessible::Name), QString("Zeile %1, Spalte %2: %3")
                                                         .arg(Grid::Row(n) + 1)
                                                         .arg(Grid::Column(n) + 1)
                                                         .arg(ColorNames[board[n].Color]));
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

// The cursor's cell tells its group; the board tells the points and tiles left after each move and
// what a preview found, also for a tile that stands alone.
TEST_F(BoardTableTest, tellsTheGroupTheScoreAndThePreview) {
    Start();
    Play({"2", "111", "1233"});
    EnterBoard();
    const struct {
        int cell;
        QString group;
    } cases[] = {
        {BottomLeft, "4 Felder, 16 Punkte"},
        {BottomLeft + 1, "steht allein"},
        {BottomLeft + 2, "2 Felder, 4 Punkte"},
        {BottomLeft + 4, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(c.cell)->text(QAccessible::Description), c.group) << c.cell;
    }
    QAccessibleInterface* board = table_;
    Key(Qt::Key_Right);
    Key(Qt::Key_Menu);
    EXPECT_EQ(board->text(QAccessible::Description), "Vorschau: Zeile 12, Spalte 2: blau, steht allein");
    Key(Qt::Key_Left);
    Key(Qt::Key_Menu);
    EXPECT_EQ(board->text(QAccessible::Description),
              "Vorschau: Zeile 12, Spalte 1: rot, 4 Felder, 16 Punkte");
    Key(Qt::Key_Return);
    EXPECT_EQ(board->text(QAccessible::Description), "Punkte: 16, Restfelder: 4");
    EXPECT_EQ(table_->focusChild()->text(QAccessible::Description), "2 Felder, 4 Punkte")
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
