#include "board_fixture.h"
#include "image_list.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "multi_image.h"
#include "tile_cursor.h"
#include "tile_images.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// The keys beyond the arrows and the window's shortcuts, delivered as the platform delivers them.
class KeysAndSymbolsTest : public MainWindowFixture {
protected:
    void TearDown() override {
        MainWindowFixture::TearDown();
        // The choice of symbols outlives the window: no later test may start with it.
        QSettings("zorbel", "zorbel").clear();
    }

    void Start(std::optional<bool> symbols = std::nullopt) {
        MainWindowFixture::Start(symbols);
        Activate();
    }

    int CursorCell() const { return form1_->findChild<TTileCursor*>()->Cell(); }

    // Whether every tile shows the pictures with symbols, or every one those without.
    std::optional<bool> TilesShowSymbols() const {
        const TImageList with = CreateTileImages(true);
        const TImageList without = CreateTileImages(false);
        int withSymbols = 0;
        for (int n = 1; n <= Grid::CellCount; ++n) {
            const int index = Tile(n)->ImageIndex();
            const QImage shown = Tile(n)->Images()->Draw(index, 1).toImage();
            if (shown == with.Draw(index, 1).toImage()) {
                ++withSymbols;
            } else if (shown != without.Draw(index, 1).toImage()) {
                return std::nullopt;
            }
        }
        if (withSymbols == Grid::CellCount || withSymbols == 0) {
            return withSymbols == Grid::CellCount;
        }
        return std::nullopt;
    }
};

// Home and End go along the row, Page Up and Page Down along the column, to the last tile there;
// F3 and Shift+F3 go to the next tile with a partner in reading order, round the board's end.
TEST_F(KeysAndSymbolsTest, movesTheCursorToTheEndsOfItsLinesAndToTilesWithAPartner) {
    Start();
    Play({"2", "13", "1232"});
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("Panel1"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int cell;
    } steps[] = {
        {Qt::Key_End, {}, 224},
        {Qt::Key_PageUp, {}, 224},
        {Qt::Key_Home, {}, BottomLeft},
        {Qt::Key_PageUp, {}, 181},
        {Qt::Key_PageDown, {}, BottomLeft},
        {Qt::Key_F3, {}, 201},
        {Qt::Key_F3, {}, BottomLeft},
        {Qt::Key_F3, Qt::ShiftModifier, 201},
        {Qt::Key_Up, {}, 181},
        {Qt::Key_End, {}, 181},
        {Qt::Key_Up, {}, 161},
        {Qt::Key_End, {}, 180},
        {Qt::Key_PageDown, {}, 240},
        {Qt::Key_Home, {}, BottomLeft},
    };
    for (const auto& step : steps) {
        Key(step.key, step.modifiers);
        EXPECT_EQ(CursorCell(), step.cell)
            << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    EXPECT_EQ(Pictures(), RowsOf(BoardFromRows({"2", "13", "1232"}))) << "moving plays nothing";
}

// Ctrl+N deals a new game as "Neues Spiel" does, F1 shows the rules and every key, Ctrl+Q ends
// the program as "Beenden" does; they work wherever the focus is.
TEST_F(KeysAndSymbolsTest, answersTheUsualShortcuts) {
    Start();
    Play({"22", "11"});
    Click(BottomLeft);
    ASSERT_EQ(Panel(ScorePanel), "4");
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Panel(ScorePanel), "0");
    EXPECT_EQ(Panel(RemainingPanel), "240");
    EXPECT_EQ(form1_->State().Remaining(), 240);

    QString help;
    dialogs_.Then([&help](QWidget* box) {
        help = box->findChild<QLabel*>("qt_msgbox_label")->text();
        ModalScript::PressOk(box);
    });
    Key(Qt::Key_F1);
    ASSERT_TRUE(dialogs_.Done());
    EXPECT_EQ(dialogs_.SeenDialogs().at(0).title, "Hilfe");
    for (const char* key :
         {"Pfeiltasten", "Pos1", "Ende", "Bild auf", "Bild ab", "F3", "Umschalt+F3", "Leertaste", "Eingabe",
          "Menütaste", "Umschalt+F10", "Strg+N", "Strg+Q", "F1", "F2", "Punkte",
          "aus 12 Zeilen und 20 Spalten", "n Felder bringen n × n Punkte", "1000 Punkte dazu"}) {
        EXPECT_TRUE(help.contains(QString::fromUtf8(key))) << key;
    }

    Activate();
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("Panel1"));
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form1_->isVisible());
}

// F2 switches the symbols and the choice holds for the next start; the command line's choice holds
// for its own start only.
TEST_F(KeysAndSymbolsTest, remembersTheKeysChoiceOfSymbolsUnlessTheCommandLineSaysOtherwise) {
    Start();
    EXPECT_EQ(TilesShowSymbols(), false) << "off by default";
    Key(Qt::Key_F2);
    EXPECT_EQ(TilesShowSymbols(), true);
    Key(Qt::Key_F2);
    EXPECT_EQ(TilesShowSymbols(), false);
    Key(Qt::Key_F2);
    EXPECT_EQ(TilesShowSymbols(), true);

    Start();
    EXPECT_EQ(TilesShowSymbols(), true) << "remembered";
    Start(false);
    EXPECT_EQ(TilesShowSymbols(), false) << "--no-symbols wins";
    Start();
    EXPECT_EQ(TilesShowSymbols(), true) << "--no-symbols held for its own start only";
    Key(Qt::Key_F2);
    Start(true);
    EXPECT_EQ(TilesShowSymbols(), true) << "--symbols wins";
    Start();
    EXPECT_EQ(TilesShowSymbols(), false) << "the key's last choice";
}

// A start with --symbols or --no-symbols shows what the option says, whatever the key chose before;
// F2 then switches what the tiles show, and that choice is kept.
TEST_F(KeysAndSymbolsTest, theCommandLineWinsOverTheKeptChoiceAndF2SwitchesWhatIsShown) {
    for (const bool option : {false, true}) {
        Start();
        if (TilesShowSymbols() == option) {
            Key(Qt::Key_F2);
        }
        Start(option);
        EXPECT_EQ(TilesShowSymbols(), option) << "the command line wins over the kept " << !option;
        Key(Qt::Key_F2);
        EXPECT_EQ(TilesShowSymbols(), !option) << "F2 after the option " << option;
        EXPECT_EQ(Find<QWidget>("Announcer")->accessibleName(), option ? "Symbole aus" : "Symbole an");
        Start();
        EXPECT_EQ(TilesShowSymbols(), !option) << "F2's choice is kept";
    }
}
