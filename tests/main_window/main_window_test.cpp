/*
 * Plays the program through its main window and compares tiles, status bar, dialogs and
 * "scores.dat" with worked-out results. A typical test calls Start, lays out a small board with
 * Play, clicks, and then reads the widgets back. Answers to dialogs are queued in dialogs_ before
 * the click that opens them, because a modal dialog holds that click until it is closed. A group
 * of n tiles scores n squared, and clearing the board adds 1000. Levels and places count from 1 in
 * the window and its labels, but from 0 in HighScores().
 */
#include "board_fixture.h"
#include "game_state_setup.h"
#include "high_score_window.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "multi_image.h"
#include "qt_printers.h"
#include "scratch_directory.h"
#include "status_bar.h"
#include "test_files.h"
#include "window_checks.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

using TestFiles::Bytes;

// Three levels with five places each make the 15 records. At 20 bytes a record the file has 300
// bytes, and the tables start at bytes 0, 100 and 200. Tests that expect an entry patch their own
// copy.
Bytes DefaultFile() {
    return TestFiles::Repeated(TestFiles::DefaultRecord, 15);
}

} // namespace

class MainWindowTest : public MainWindowFixture {};

// The directory and the last extension go, the first letter stays as it is, and the rest turns to
// lower case. So "ZORBEL.EXE" becomes "Zorbel", "zorbel" keeps its small z, and "Zorbel.Beta.exe"
// loses only ".exe", which leaves "Zorbel.beta".
TEST(ApplicationTitle, isTheProgramFileNameWithTheRestInLowerCase) {
    EXPECT_EQ(ApplicationTitle("C:/Spiele/ZORBEL.EXE"), "Zorbel");
    EXPECT_EQ(ApplicationTitle("/usr/games/zorbel"), "zorbel");
    EXPECT_EQ(ApplicationTitle("/opt/Zorbel.Beta.exe"), "Zorbel.beta");
}

TEST_F(MainWindowTest, placesEveryControlWithItsText) {
    Start();
    EXPECT_EQ(form1_->windowTitle(), "Zorbel 3.0");
    EXPECT_EQ(form1_->size(), QSize(632, 340));
    EXPECT_EQ(form1_->minimumSize(), form1_->maximumSize()) << "not resizable";
    EXPECT_FALSE(form1_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form1_->windowFlags() & Qt::WindowMinimizeButtonHint);

    struct Control {
        const char* name;
        QRect geometry;
        QString text;
    };
    // Geometries are relative to each control's parent, as QWidget::geometry() reports them: the x
    // of 8 for "Button2" counts from the edge of its panel, not of the window. An empty text marks
    // a control whose text the loop does not compare.
    const Control controls[] = {
        {"Panel1", {8, 8, 502, 302}, {}},
        {"Panel3", {520, 8, 105, 302}, {}},
        {"RadioGroup1", {8, 15, 89, 106}, " Level "},
        {"RadioButton1", {24, 38, 65, 17}, "leicht"},
        {"RadioButton2", {24, 66, 65, 17}, "normal"},
        {"RadioButton3", {24, 94, 65, 17}, "schwer"},
        {"Button2", {8, 135, 89, 25}, "Neues Spiel"},
        {"Button4", {8, 195, 89, 25}, "Bestenliste"},
        {"Button3", {8, 230, 89, 25}, "Info"},
        {"Button1", {8, 265, 89, 25}, "Beenden"},
        {"StatusBar1", {0, 318, 632, 22}, {}},
    };
    for (const Control& control : controls) {
        auto* widget = Find<QWidget>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
        // QRadioButton and QPushButton both derive from QAbstractButton, so one cast covers the
        // levels and the buttons. A group box has a title instead of a text and needs its own
        // branch.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), control.text);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(group->title(), control.text);
        }
    }
    EXPECT_TRUE(Find<QRadioButton>("RadioButton2")->isChecked());
    // Captions stand at the even indexes and the values they describe at the odd ones. The figures
    // are those of an untouched deal: no points and all 240 cells filled.
    const QStringList texts = {"Punkte", "0", "Restfelder", "240", "Vorschau", " Rechte Maustaste"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Panel(i), texts[i]);
    }
}

// Cell n sits in its row and column of the grid; the tiles touch and fill the panel
// but for a one-pixel margin.
TEST_F(MainWindowTest, placesEveryTileAtItsCell) {
    Start();
    const int lefts[20] = {1,   26,  51,  76,  101, 126, 151, 176, 201, 226,
                           251, 276, 301, 326, 351, 376, 401, 426, 451, 476};
    const int tops[12] = {1, 26, 51, 76, 101, 126, 151, 176, 201, 226, 251, 276};
    QWidget* panel = Find<QWidget>("Panel1");
    QRegion covered;
    for (int n = 1; n <= 240; ++n) {
        TMultiImage* tile = Tile(n);
        ASSERT_NE(tile, nullptr) << n;
        EXPECT_EQ(tile->parent(), panel) << n;
        // Row and Column count from 0 while cells count from 1. Cell 221 is in column 0 and row
        // 11, so its tile belongs at (1, 276); cell 240 is in column 19 of the same row, at (476,
        // 276).
        EXPECT_EQ(tile->geometry(), QRect(lefts[Grid::Column(n)], tops[Grid::Row(n)], 25, 25))
            << "MultiImage" << n;
        covered += tile->geometry();
    }
    // The 240 tiles of 25 by 25 pixels have exactly the area of this 500 by 300 rectangle, so a
    // union equal to it proves that there is neither a gap nor an overlap.
    EXPECT_EQ(covered, QRegion(1, 1, 500, 300));
}

// The window's frame, as far as the window system reports it, is centred, not only its client area.
TEST_F(MainWindowTest, startsCentredOnTheScreen) {
    Start();
    ExpectCentredOnItsScreen(*form1_);
}

// Names find the controls; the status bar's panels must not answer to the window's panel names.
TEST_F(MainWindowTest, givesEveryControlItsOwnName) {
    Start();
    EXPECT_EQ(form1_->objectName(), "Form1");
    QStringList names;
    for (const QObject* object : form1_->findChildren<QObject*>()) {
        // Qt gives some of its own inner objects names that begin with "qt_", and these may
        // repeat. Unnamed objects cannot be looked up by name, so they do not count either.
        if (!object->objectName().isEmpty() && !object->objectName().startsWith("qt_"))
            names << object->objectName();
    }
    // The set drops duplicates, so the sizes agree only when no name occurs twice. On failure the
    // joined list shows which one does.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size())
        << names.join(' ').toStdString();
    for (const char* name : {"Panel1", "Panel3"}) {
        EXPECT_EQ(form1_->findChildren<QObject*>(name).size(), 1) << name;
    }
}

// Start itself deals at level 2 and writes the default score file into the test's scratch
// directory; no dialog is scripted, as none is expected.
TEST_F(MainWindowTest, startsWithTheDealShownAndTheScoreFileCreated) {
    Start();
    EXPECT_EQ(Pictures(), RowsOf(form1_->State().Board()));
    EXPECT_EQ(form1_->State().Level(), 2);
    EXPECT_EQ(TestFiles::Read("scores.dat"), DefaultFile());
}

// Nobody sees grey tiles or a board without its score file: every tile's first paint shows a colour
// of the deal, and "scores.dat" is there by then.
TEST_F(MainWindowTest, paintsTheDealtBoardFirstWithTheScoreFileInPlace) {
    struct PaintWatch : QObject {
        bool eventFilter(QObject* receiver, QEvent* event) override {
            const auto* tile = qobject_cast<TMultiImage*>(receiver);
            if (tile && event->type() == QEvent::Paint) {
                ++paints;
                // An application-wide filter runs before the tile handles the event, so this looks
                // at the state the paint is about to show. The comparison adds 1 for a tile that
                // has no colour yet.
                greyPaints += tile->ImageIndex() < 1;
                paintsWithoutFile += !fs::exists("scores.dat");
            }
            return false;
        }
        int paints = 0;
        int greyPaints = 0;
        int paintsWithoutFile = 0;
    } watch;
    // Installed before the window exists, because the first paints happen inside Start.
    qApp->installEventFilter(&watch);
    Start();
    qApp->removeEventFilter(&watch);
    // At least one paint for each tile. Without this check the two zero counts below would also
    // hold if the filter had seen nothing.
    EXPECT_GE(watch.paints, Grid::CellCount);
    EXPECT_EQ(watch.greyPaints, 0);
    EXPECT_EQ(watch.paintsWithoutFile, 0);
}

// A refresh shows its progress: each changed tile is painted before the next one takes its colour.
TEST_F(MainWindowTest, refreshPaintsTheChangedTilesOneByOne) {
    Start();
    Play({"1"});
    struct ProgressWatch : QObject {
        bool eventFilter(QObject* receiver, QEvent* event) override {
            if (qobject_cast<TMultiImage*>(receiver) && event->type() == QEvent::Paint) {
                int shown = 0;
                for (int n = 1; n <= Grid::CellCount; ++n) {
                    // Counts the tiles that already agree with the new board. If the colours were
                    // all set before the first paint, each paint would see 240 and the set would
                    // hold a single number; going tile by tile, the count changes along the way.
                    shown += tiles[n - 1]->ImageIndex() == state->Board()[n].Color;
                }
                shownAtPaint.insert(shown);
            }
            return false;
        }
        std::vector<TMultiImage*> tiles;
        const GameState* state = nullptr;
        std::set<int> shownAtPaint;
    } watch;
    // The tiles are looked up once here, since the filter goes through all 240 of them at each
    // tile paint.
    for (int n = 1; n <= Grid::CellCount; ++n) {
        watch.tiles.push_back(Tile(n));
    }
    // The board is read through this pointer at paint time, because the new deal only happens
    // inside the click below.
    watch.state = &form1_->State();
    qApp->installEventFilter(&watch);
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    qApp->removeEventFilter(&watch);
    // The old board has a single tile, so nearly every tile changes.
    EXPECT_GT(watch.shownAtPaint.size(), std::size_t(Grid::CellCount / 2));
}

// Enter, Space and, with no screen reader to keep it, the keypad's Enter press the focused button.
// No button is the window's default, which a screen reader would name wherever the focus is.
TEST_F(MainWindowTest, keepsTheFocusOnBeendenSoEnterOrSpaceEndsTheProgram) {
    const QKeyCombination keys[] = {Qt::Key_Return, Qt::Key_Space, Qt::KeypadModifier | Qt::Key_Enter};
    for (const QKeyCombination key : keys) {
        // A fresh window for each key, because the key press closes the one before.
        Start();
        Activate();
        // Moving the focus along would expose a button that turns into the default on gaining it.
        // "Button1" has to come last, as the key below goes to whatever has the focus then.
        for (const char* name : {"Button2", "Button3", "Button4", "Button1"}) {
            Find<QPushButton>(name)->setFocus();
            EXPECT_FALSE(Find<QPushButton>(name)->isDefault()) << name;
        }
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Button1"));
        QTest::keyClick(form1_->windowHandle(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(form1_->isVisible()) << QTest::toString(key.key());
    }
}

// The focus starts on "Button1", so the first Tab reaches "Button2" and the sixth comes back
// round. Of the three levels only the checked "RadioButton2" is a stop.
TEST_F(MainWindowTest, tabsThroughTheSidePanelStoppingOnlyAtTheChosenLevelAndThenTheBoard) {
    Start();
    Activate();
    const char* order[] = {"Button2", "RadioButton2", "Button3", "Button4", "Panel1", "Button1"};
    for (const char* name : order) {
        QTest::keyClick(form1_->windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
    QTest::keyClick(form1_->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Panel1") << "Shift+Tab from Beenden";
}

// The chosen level is the one option that takes a turn in the tab order.
TEST_F(MainWindowTest, tabsToTheLevelChosenLast) {
    Start();
    Activate();
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    // The click may have moved the focus, so the walk is put back to where it begins after a
    // start.
    Find<QWidget>("Button1")->setFocus();
    for (const char* name : {"Button2", "RadioButton3", "Button3", "Button4"}) {
        QTest::keyClick(form1_->windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

TEST_F(MainWindowTest, playsAGameThroughMouseClicksToTheBoardClearBonus) {
    Start();
    // Rows stand at the bottom left with the last one lowest: "112" fills cells 221 to 223, the 1
    // above it is cell 201 and the upper 2 is cell 181.
    Play({"2", "1", "112"});
    Click(240);
    Click(201, Qt::MiddleButton);
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste") << "an empty cell and the middle button do nothing";

    // The 1s in cells 201, 221 and 222 touch, which makes 3 tiles and 3 * 3 = 9 points. The 2 in
    // cell 223 has no neighbour of its colour, so the next right click has nothing to preview.
    Click(201, Qt::RightButton);
    EXPECT_EQ(Panel(PreviewPanel), " 9 Punkte ( 3 Felder )");
    Click(223, Qt::RightButton);
    EXPECT_EQ(Panel(PreviewPanel), " 9 Punkte ( 3 Felder )") << "a lone tile keeps the older preview";
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({"2", "1", "112"})));

    // Removing the three 1s drops the 2 from cell 181 to 221 and empties the second column. The
    // third column then moves left, which puts its 2 into cell 222 and makes a pair.
    Click(222);
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({"22"}))) << "the 2 falls and the last column closes up";
    EXPECT_EQ(Panel(ScorePanel), "9");
    EXPECT_EQ(Panel(RemainingPanel), "2");
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");

    // A right press on one tile released over another previews the other's group.
    QTest::mousePress(form1_->windowHandle(), Qt::RightButton, {}, TileCenter(240));
    QTest::mouseRelease(form1_->windowHandle(), Qt::RightButton, {}, TileCenter(221));
    EXPECT_EQ(Panel(PreviewPanel), " 4 Punkte ( 2 Felder )");

    // The answers are used in the order they are queued: the name prompt comes first, then the
    // high score window that shows the new entry. Click returns after both are closed.
    dialogs_.Then([](QWidget* dialog) { ModalScript::TypeName(dialog, "Jürgen"); });
    dialogs_.Then(&ModalScript::Close);
    Click(221);
    ASSERT_TRUE(dialogs_.Done());
    ASSERT_EQ(dialogs_.SeenDialogs().size(), 2u);
    EXPECT_EQ(dialogs_.SeenDialogs()[0].title, "Bestenliste");
    EXPECT_EQ(dialogs_.SeenDialogs()[0].text,
              "Sie haben ein Resultat für die Bestenliste erreicht. Bitte geben "
              "Sie Ihren Namen ein (max. 12 Zeichen):");
    EXPECT_EQ(dialogs_.SeenDialogs()[1].className, "TForm3");
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({})));
    EXPECT_EQ(Panel(ScorePanel), "1013") << "4 + 1000 on top of 9, still shown after the entry";
    EXPECT_EQ(Panel(RemainingPanel), "0");
    // The state's score is back at 0 by now, while the panel goes on showing the finished game's
    // 1013.
    EXPECT_EQ(form1_->State().Score(), 0);
    EXPECT_EQ(form3_->NameLabel(2, 1)->text(), "Jürgen");
    EXPECT_EQ(form3_->PointsLabel(2, 1)->text(), "1013");

    // The entry belongs in the first record of level 2, at byte 100. It has a length byte, up to
    // twelve name bytes at one byte a character (0xFC is the ü), and the points from byte 116 on,
    // low byte first: 1013 = 3 * 256 + 245, so 245 and then 3.
    Bytes expected = DefaultFile();
    const Bytes entry = {6, 'J', 0xFC, 'r', 'g', 'e', 'n'};
    std::copy(entry.begin(), entry.end(), expected.begin() + 100);
    // Bytes 107 to 112 are the part of the name field that the six letters of "Jürgen" leave over.
    // They are zeroed here and in the saved copy, so that they cannot decide the comparison.
    std::fill_n(expected.begin() + 107, 6, 0);
    expected[116] = 1013 % 256;
    expected[117] = 1013 / 256;
    Bytes saved = TestFiles::Read("scores.dat");
    ASSERT_EQ(saved.size(), 300u);
    std::fill_n(saved.begin() + 107, 6, 0); // the bytes after the name mean nothing
    EXPECT_EQ(saved, expected);
}

// The prompt takes up to 255 characters; the entry keeps the first twelve, shown as typed.
TEST_F(MainWindowTest, aTypedNameIsEnteredCutToTwelveCharacters) {
    const struct {
        const char* typed;
        const char* shown;
        unsigned char lengthByte;
    } cases[] = {
        {"A & B <b>long</b> name", "A & B <b>lon", 12},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        // Otherwise the second round would start with the first round's entry of 1004 points
        // already in the table.
        fs::remove("scores.dat");
        Start();
        Play({"33"});
        int maxLength = 0;
        dialogs_.Then([&](QWidget* dialog) {
            // The line edit exists only while the prompt is open, so its limit is read inside the
            // script and checked after the click.
            maxLength = dialog->findChild<QLineEdit*>()->maxLength();
            ModalScript::TypeName(dialog, c.typed);
        });
        dialogs_.Then(&ModalScript::Close);
        Click(221);
        ASSERT_TRUE(dialogs_.Done()) << c.typed;
        EXPECT_EQ(maxLength, 255);
        EXPECT_EQ(form3_->NameLabel(2, 1)->text(), c.shown);
        EXPECT_EQ(form3_->PointsLabel(2, 1)->text(), "1004");
        const Bytes saved = TestFiles::Read("scores.dat");
        ASSERT_EQ(saved.size(), 300u);
        EXPECT_EQ(saved[100], c.lengthByte) << "the first record of the second table: " << c.typed;
    }
}

// Choosing a level only takes effect with the next deal, so the ended game's level gets the entry.
TEST_F(MainWindowTest, anEntryGoesToTheTableOfTheLevelTheGameWasDealtAt) {
    Start();
    Play({"66"}, 1);
    // The game was dealt at level 1 and level 3 is chosen while it runs. The entry must therefore
    // land in table 0, with 4 + 1000 points for the cleared pair, and table 2 must keep its
    // default.
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    dialogs_.Then([](QWidget* dialog) { ModalScript::TypeName(dialog, "Lea"); });
    dialogs_.Then(&ModalScript::Close);
    Click(221);
    ASSERT_TRUE(dialogs_.Done());
    EXPECT_EQ(form1_->State().HighScores()[0][0], (HighScoreEntry{"Lea", 1004}));
    EXPECT_EQ(form1_->State().HighScores()[2][0], (HighScoreEntry{"------------", 0}));
    EXPECT_EQ(form3_->NameLabel(1, 1)->text(), "Lea");
    EXPECT_EQ(form3_->NameLabel(3, 1)->text(), "------------");
    const Bytes saved = TestFiles::Read("scores.dat");
    ASSERT_EQ(saved.size(), 300u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), (Bytes{3, 'L', 'e', 'a'}));
    // Ten records of 20 bytes come before the third table. The 12 is the length byte of the twelve
    // dashes that stand for an empty place.
    EXPECT_EQ(saved[200], 12) << "the third table's first record is still the default";
}

// The end-of-game dialogs open over the settled board and the final figures, bonus included; the
// board tells a screen reader that the game is over.
TEST_F(MainWindowTest, theStatusBarShowsTheEndOfTheGameWhileItsDialogIsOpen) {
    const struct {
        const char* dialog;
        std::vector<std::string> rows;
        std::int32_t fifthEntry;
        const char* score;
        const char* remaining;
    } cases[] = {
        {"Game Over !", {"3", "11"}, 4, "4", "1"},
        {"the name prompt", {"66"}, 0, "1004", "0"},
    };
    for (const auto& c : cases) {
        Start();
        Play(c.rows);
        GameStateSetup::ChangeHighScores(form1_->State(),
                                         [&](HighScoreTables& t) { t[1][4].Points = c.fifthEntry; });
        QStringList shown;
        std::vector<std::string> pictures;
        // Everything is read while the dialog is open; after the click returns it would no longer
        // show what the player sees behind the dialog. The script closes the dialog last, which
        // lets the click finish.
        dialogs_.Then([&](QWidget* dialog) {
            shown = {Panel(ScorePanel), Panel(RemainingPanel), Panel(PreviewPanel),
                     Find<QWidget>("Announcer")->accessibleName()};
            pictures = Pictures();
            ModalScript::Close(dialog);
        });
        Click(221);
        ASSERT_TRUE(dialogs_.Done()) << c.dialog;
        const QString over = QString("Stand %1, %2 Restfelder. Spielende.").arg(c.score, c.remaining);
        EXPECT_EQ(shown.mid(0, 3), QStringList({c.score, c.remaining, " Rechte Maustaste"})) << c.dialog;
        // Only the end is compared, because the announcement may begin with other text.
        EXPECT_TRUE(shown[3].endsWith(over)) << c.dialog << ": " << shown[3].toStdString();
        EXPECT_EQ(pictures, RowsOf(form1_->State().Board())) << c.dialog;
    }
}

// The 1004 points are enough for the prompt, but cancelling it skips the high score window too:
// one dialog is seen, and both the file and the table in memory keep their defaults.
TEST_F(MainWindowTest, aCancelledNamePromptRecordsNothing) {
    Start();
    Play({"44"});
    dialogs_.Then(&ModalScript::Cancel);
    Click(221);
    ASSERT_TRUE(dialogs_.Done());
    EXPECT_EQ(dialogs_.SeenDialogs().size(), 1u);
    EXPECT_EQ(TestFiles::Read("scores.dat"), DefaultFile());
    EXPECT_EQ(form1_->State().HighScores()[1][0].Points, 0);
}

TEST_F(MainWindowTest, aScoreEqualToTheFifthEntryEndsWithGameOver) {
    Start();
    Play({"3", "11"});
    // All five places get 4 points, the same as the pair of 1s scores. A score has to be higher
    // than the fifth entry to be asked for a name, so a tie ends with the plain message.
    GameStateSetup::ChangeHighScores(form1_->State(), [](HighScoreTables& t) { t[1].fill({"Profi", 4}); });
    dialogs_.Then([](QWidget* dialog) {
        const auto* box = qobject_cast<QMessageBox*>(dialog);
        // The null check comes first in the chain, so another kind of dialog fails the expectation
        // instead of being dereferenced.
        EXPECT_TRUE(box != nullptr && box->icon() == QMessageBox::NoIcon && box->buttons().size() == 1 &&
                    box->buttons()[0]->text() == "OK")
            << "a plain box with one OK button";
        ModalScript::Close(dialog);
    });
    Click(221);
    ASSERT_EQ(dialogs_.SeenDialogs().size(), 1u);
    const ModalScript::Seen& box = dialogs_.SeenDialogs()[0];
    EXPECT_EQ(box.className, "QMessageBox");
    EXPECT_EQ(box.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(box.text, "Game Over !");
    EXPECT_EQ(Panel(ScorePanel), "4");
    EXPECT_EQ(Panel(RemainingPanel), "1");

    // The 3 has fallen into cell 221 and stands alone. Clicking it must neither open "Game Over !"
    // again nor change the preview.
    Click(221);
    Click(221, Qt::RightButton);
    EXPECT_EQ(dialogs_.SeenDialogs().size(), 1u) << "every further click does nothing";
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");
}

TEST_F(MainWindowTest, aFailedSaveIsShownAndKeepsTheEntryForThisRun) {
    Start();
    // Write permission is taken away after Start, which has to create the file first. Reading
    // stays allowed, so the last check can still compare the contents.
    fs::permissions("scores.dat", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Play({"55"}, 2);
    dialogs_.Then([](QWidget* dialog) { ModalScript::TypeName(dialog, "Emil"); });
    dialogs_.Then(&ModalScript::PressOk);
    Click(221);
    ASSERT_TRUE(dialogs_.Done());
    ASSERT_EQ(dialogs_.SeenDialogs().size(), 2u) << "no high score window after a failed save";
    EXPECT_EQ(dialogs_.SeenDialogs()[1].title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(dialogs_.SeenDialogs()[1].text, "File access denied.");
    // The table in memory has the new entry although the file below is still the default one.
    EXPECT_EQ(form1_->State().HighScores()[1][0], (HighScoreEntry{"Emil", 1004}));
    EXPECT_EQ(TestFiles::Read("scores.dat"), DefaultFile());
}

TEST_F(MainWindowTest, aShortScoreFileIsReportedAtStartAndTheBoardStillShows) {
    // Fifty bytes hold two whole records of 20 and half of a third, so loading fails partway. File
    // and answer are both prepared before Start, because the file is read and the message shown
    // inside it.
    std::ofstream("scores.dat", std::ios::binary) << std::string(50, '\x01');
    dialogs_.Then(&ModalScript::PressOk);
    Start();
    ASSERT_EQ(dialogs_.SeenDialogs().size(), 1u);
    EXPECT_EQ(dialogs_.SeenDialogs()[0].text, "Read beyond end of file.");
    EXPECT_EQ(dialogs_.SeenDialogs()[0].title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(Pictures(), RowsOf(form1_->State().Board()));
    // The second record is the last complete one; its four points bytes of 0x01 read as
    // 0x01010101.
    EXPECT_EQ(form1_->State().HighScores()[0][1].Points, 0x01010101) << "the records read before stay";
}

// A second click on cell 221, posted the moment the refresh repaints it, either straight at the tile
// or, as real input comes, at the window's native window. Handled at once, it would clear the board
// inside the first turn, which would then add the bonus a second time.
TEST_F(MainWindowTest, aClickArrivingDuringTheRefreshIsHandledAfterTheTurn) {
    const auto atTile = [this] {
        TMultiImage* tile = Tile(221);
        const QPointF center = tile->rect().center();
        // postEvent only queues the click and takes ownership of the event, so it is delivered
        // when events are next processed. The tile gets a release alone, in its own coordinates;
        // the native window below gets press and release in window coordinates.
        QCoreApplication::postEvent(tile, new QMouseEvent(QEvent::MouseButtonRelease, center,
                                                          tile->mapToGlobal(center), Qt::LeftButton,
                                                          Qt::NoButton, {}));
    };
    const auto atNativeWindow = [this] {
        QWindow* window = form1_->windowHandle();
        const QPointF center = TileCenter(221);
        const QPointF global = window->mapToGlobal(center);
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, center, global,
                                                            Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, center, global,
                                                            Qt::LeftButton, Qt::NoButton, {}));
    };
    const std::pair<const char*, std::function<void()>> targets[] = {
        {"the tile", atTile},
        {"the native window", atNativeWindow},
    };
    for (const auto& [target, post] : targets) {
        Start();
        // The first click takes the 1s for 4 points and the 2s fall into cells 221 and 222. The
        // posted click then takes those for 4 more and clears the board, which gives 1008 with a
        // single bonus.
        Play({"22", "11"});
        // The script's list of seen dialogs carries over from the first target to the second, so
        // the check counts from here.
        const std::size_t before = dialogs_.SeenDialogs().size();
        QString scoreAtPaint;
        PostOnPaint injector([&] {
            scoreAtPaint = Panel(ScorePanel);
            post();
        });
        // Added only after Play, whose own refresh would otherwise use up the single post.
        Tile(221)->installEventFilter(&injector);
        dialogs_.Then(&ModalScript::Cancel);
        Click(221);
        Tile(221)->removeEventFilter(&injector);
        ASSERT_TRUE(injector.Posted()) << target;
        EXPECT_EQ(scoreAtPaint, "0") << "the tile painted inside the turn, before its score was shown: "
                                     << target;
        EXPECT_EQ(dialogs_.SeenDialogs().size(), before + 1) << "one end of the game: " << target;
        EXPECT_EQ(Panel(ScorePanel), "1008") << "4 + 4 + 1000, the bonus once: " << target;
        EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({}))) << target;
    }
}

TEST_F(MainWindowTest, newGameDealsTheChosenLevelAndResetsTheStatus) {
    Start();
    // The 1s in cells 181, 201, 221 and 222 form one group worth 4 * 4 = 16. The three 2s come to
    // lie side by side afterwards, so the game is still running when "Button2" is pressed.
    Play({"1", "12", "1122"});
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    Click(221);
    EXPECT_EQ(form1_->State().Level(), 2) << "choosing a level does not touch the game in progress";
    EXPECT_EQ(Panel(ScorePanel), "16");

    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(form1_->State().Level(), 3);
    EXPECT_EQ(Panel(ScorePanel), "0");
    EXPECT_EQ(Panel(RemainingPanel), "240");
    EXPECT_EQ(Panel(PreviewPanel), " Rechte Maustaste");
    EXPECT_EQ(Pictures(), RowsOf(form1_->State().Board()));
    int highest = 0;
    for (int n = 1; n <= 240; ++n) {
        highest = std::max(highest, Tile(n)->ImageIndex());
    }
    // Colour 6 on a tile shows that the deal at level 3 has reached the window, not only the
    // state.
    EXPECT_EQ(highest, 6);
    QTest::mouseClick(Find<QRadioButton>("RadioButton1"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(form1_->State().Level(), 1);
    // Giving up a running game with 16 points asks for no name and shows no message.
    EXPECT_TRUE(dialogs_.SeenDialogs().empty());
}

TEST_F(MainWindowTest, opensTheHighScoreWindowAndTheAboutBoxModally) {
    Start();
    // The tables change after Start, so the labels can only show this entry if they are filled
    // when the window opens. [2][4] is level 3, place 5, and the ampersand must arrive in the
    // label unaltered.
    GameStateSetup::ChangeHighScores(form1_->State(), [](HighScoreTables& t) { t[2][4] = {"Zo&e", 77}; });
    // One answer for each window, in the order of the clicks below. Both are modal, so the second
    // click is not made before the first window has closed.
    dialogs_.Then(&ModalScript::Close);
    dialogs_.Then(&ModalScript::Close);
    QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_TRUE(dialogs_.Done());
    EXPECT_EQ(dialogs_.SeenDialogs()[0].className, "TForm3");
    EXPECT_EQ(dialogs_.SeenDialogs()[1].className, "TAboutBox");
    EXPECT_EQ(form3_->NameLabel(1, 1)->text(), "------------");
    EXPECT_EQ(form3_->PointsLabel(1, 1)->text(), "0");
    EXPECT_EQ(form3_->NameLabel(3, 5)->text(), "Zo&e");
    EXPECT_EQ(form3_->PointsLabel(3, 5)->text(), "77");
}

TEST_F(MainWindowTest, everyTextFitsItsControl) {
    Start();
    for (auto* button : form1_->findChildren<QAbstractButton*>()) {
        // Room kept beside the text: a level 65 pixels wide has 45 left for its word, a button of
        // 89 has 81.
        const int indicator = qobject_cast<QRadioButton*>(button) ? 20 : 8;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + indicator, button->width())
            << button->text().toStdString();
    }
    auto* bar = Find<TStatusBar>("StatusBar1");
    // These are the captions "Punkte", "Restfelder" and "Vorschau"; the panels between them hold
    // values that change during play.
    for (int i : {0, 2, 4}) {
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->PanelText(i)), bar->PanelGeometry(i).width())
            << bar->PanelText(i).toStdString();
    }
}
