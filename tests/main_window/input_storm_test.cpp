#include "about_box.h"
#include "board_fixture.h"
#include "high_score_window.h"
#include "main_window.h"
#include "modal_script.h"
#include "multi_image.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "status_bar.h"
#include "window_checks.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString RestingHint = " Rechte Maustaste";
const QString StormName = "Sturm Ö";

int Uniform(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// The rules that hold between turns; empty when they all do.
std::string BrokenInvariant(const GameState& state) {
    int tiles = 0;
    for (int n = 1; n <= Grid::CellCount; ++n) {
        const Cell& cell = state.Board()[n];
        tiles += cell.Color != 0;
        if (cell.Marked) {
            return "cell " + std::to_string(n) + " is still marked";
        }
        if (cell.Color != 0 && Grid::HasBelow(n) && state.Board()[n + Grid::Columns].Color == 0) {
            return "the tile in cell " + std::to_string(n) + " has an empty cell below it";
        }
    }
    // With no tile over a gap, a column is empty exactly when its bottom cell is.
    const int bottomLeft = Grid::CellCount - Grid::Columns + 1;
    for (int n = bottomLeft; n < Grid::CellCount; ++n) {
        if (state.Board()[n].Color == 0 && state.Board()[n + 1].Color != 0) {
            return "an empty column stands left of a tile in cell " + std::to_string(n + 1);
        }
    }
    if (tiles != state.Remaining()) {
        return "Remaining is " + std::to_string(state.Remaining()) + " with " + std::to_string(tiles) +
               " tiles";
    }
    return {};
}

// What one turn must leave behind: the state taken just before it with the turn's rules applied.
struct Expectation {
    GameState after;
    bool newGame = false;
    bool over = false;
    QString score{};
    QString preview{};
    std::size_t dialogsBefore = 0;
};

// Posts random input at the main window: releases of both buttons on tiles and clicks of "Neues
// Spiel", some of them posted while tiles repaint in the middle of a turn. Every turn that starts is
// checked against the rules played on a copy of the state, so a turn run inside another, or a bonus
// added twice, shows up as a fault.
class Storm : public QObject {
public:
    struct Figures {
        int posted = 0;
        int postedInRefresh = 0;
        int turns = 0;
        int newGames = 0;
        int gameEnds = 0;
        int boardClears = 0;
        int entries = 0;
    };

    Storm(TForm1& form, ModalScript& dialogs);
    ~Storm() override { dialogs_.Otherwise({}); }

    // A small settled board of one to three colours, so that games end and boards get cleared.
    void SetUpBoard();
    // Up to `fromRefresh` more inputs are posted while tiles repaint.
    void Post(int count, int fromRefresh);
    // Returns once every posted input has been handled, the ones held back during turns included;
    // false when that takes a minute.
    bool Drain();

    const Figures& Counted() const { return figures_; }
    const std::vector<std::string>& Faults() const { return faults_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void PostRandomInput(std::mt19937& random);
    void PostMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button);
    Expectation Predict(QObject* receiver, Qt::MouseButton button) const;
    void CheckPending();
    void Check(const Expectation& expected);
    void CheckDialogs(const Expectation& expected, GameState& after);
    void Expect(bool holds, const std::string& what);
    std::vector<std::string> ShownBoard() const;
    void Answer(QWidget* dialog);

    TForm1& form_;
    ModalScript& dialogs_;
    TStatusBar* bar_;
    QPushButton* newGame_;
    std::vector<TMultiImage*> tiles_;
    std::mt19937 random_{7};
    std::mt19937 refreshRandom_{11};
    int refreshBudget_ = 0;
    QEvent* delivering_ = nullptr;
    std::optional<Expectation> pending_;
    std::vector<bool> confirmed_; // per dialog seen: whether a name was entered
    bool drained_ = false;
    Figures figures_;
    std::vector<std::string> faults_;
};

Storm::Storm(TForm1& form, ModalScript& dialogs)
    : form_(form)
    , dialogs_(dialogs)
    , bar_(form.findChild<TStatusBar*>("StatusBar1"))
    , newGame_(form.findChild<QPushButton*>("Button2")) {
    for (int n = 1; n <= Grid::CellCount; ++n) {
        tiles_.push_back(form.findChild<TMultiImage*>(QString("MultiImage%1").arg(n)));
        tiles_.back()->installEventFilter(this);
    }
    newGame_->installEventFilter(this);
    dialogs_.Otherwise([this](QWidget* dialog) { Answer(dialog); });
}

// Not a turn: nothing may be posted while the board it sets up is shown.
void Storm::SetUpBoard() {
    refreshBudget_ = 0;
    const int height = Uniform(random_, 1, 5);
    const int width = Uniform(random_, 2, 10);
    const int colors = Uniform(random_, 1, 3);
    std::vector<std::string> rows(height);
    for (std::string& row : rows) {
        for (int c = 0; c < width; ++c) {
            row += static_cast<char>('0' + Uniform(random_, 1, colors));
        }
    }
    GameState& state = form_.State();
    state.Deal(Uniform(random_, 1, 3));
    SetBoard(state, rows);
    bar_->SetPanelText(ScorePanel, "0");
    bar_->SetPanelText(RemainingPanel, QString::number(state.Remaining()));
    form_.ShowImages();
}

void Storm::Post(int count, int fromRefresh) {
    refreshBudget_ = fromRefresh;
    for (int i = 0; i < count; ++i) {
        PostRandomInput(random_);
    }
}

bool Storm::Drain() {
    for (;;) {
        const int posted = figures_.posted;
        drained_ = false;
        QMetaObject::invokeMethod(
            this, [this] { drained_ = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([this] { return drained_; }, StateWaitBound)) {
            return false;
        }
        if (figures_.posted == posted) {
            return true;
        }
    }
}

// Mostly the corner where the small boards lie, now and then anywhere; "Neues Spiel" rarely.
void Storm::PostRandomInput(std::mt19937& random) {
    ++figures_.posted;
    const int pick = Uniform(random, 0, 99);
    if (pick < 2) {
        PostMouse(newGame_, QEvent::MouseButtonPress, Qt::LeftButton);
        PostMouse(newGame_, QEvent::MouseButtonRelease, Qt::LeftButton);
        return;
    }
    const bool anywhere = Uniform(random, 0, 3) == 0;
    const int row =
        anywhere ? Uniform(random, 0, Grid::Rows - 1) : Uniform(random, Grid::Rows - 5, Grid::Rows - 1);
    const int column = Uniform(random, 0, anywhere ? Grid::Columns - 1 : 9);
    PostMouse(tiles_[Grid::CellAt(row, column) - 1], QEvent::MouseButtonRelease,
              pick < 62 ? Qt::LeftButton : Qt::RightButton);
}

void Storm::PostMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    const QPointF center = QRectF(target->rect()).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QCoreApplication::postEvent(target,
                                new QMouseEvent(type, center, target->mapToGlobal(center), button, held, {}));
}

// Delivers each release itself, so that it can look at the state right before and right after the
// turn. Turns started by held input run at the end of the turn that held it, still inside its
// delivery: each turn is therefore checked when the next one starts, or when its delivery ends.
bool Storm::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Paint && refreshBudget_ > 0 && Uniform(refreshRandom_, 0, 5) == 0) {
        --refreshBudget_;
        ++figures_.postedInRefresh;
        PostRandomInput(refreshRandom_);
    }
    if (event->type() != QEvent::MouseButtonRelease || event == delivering_) {
        return false;
    }
    CheckPending();
    pending_ = Predict(receiver, static_cast<QMouseEvent*>(event)->button());
    QEvent* const outer = std::exchange(delivering_, event);
    QCoreApplication::sendEvent(receiver, event);
    delivering_ = outer;
    CheckPending();
    return true;
}

Expectation Storm::Predict(QObject* receiver, Qt::MouseButton button) const {
    Expectation expected{form_.State()};
    expected.score = bar_->PanelText(ScorePanel);
    expected.preview = bar_->PanelText(PreviewPanel);
    expected.dialogsBefore = dialogs_.SeenDialogs().size();
    if (receiver == newGame_) {
        expected.newGame = newGame_->isDown();
        if (expected.newGame) {
            expected.score = "0";
            expected.preview = RestingHint;
        }
        return expected;
    }
    GameState& after = expected.after;
    const int n = static_cast<int>(std::find(tiles_.begin(), tiles_.end(), receiver) - tiles_.begin()) + 1;
    if (button == Qt::RightButton) {
        if (const auto groupSize = after.PreviewGroup(n)) {
            expected.preview = QString::fromStdString(GameState::PreviewText(*groupSize));
        }
    } else if (after.RemoveGroup(n)) {
        expected.over = after.FinishRemoval();
        expected.score = QString::number(after.Score());
        expected.preview = RestingHint;
    }
    return expected;
}

void Storm::CheckPending() {
    if (pending_) {
        const Expectation expected = std::move(*pending_);
        pending_.reset();
        Check(expected);
    }
}

void Storm::Check(const Expectation& expected) {
    ++figures_.turns;
    const GameState& state = form_.State();
    const std::string broken = BrokenInvariant(state);
    Expect(broken.empty(), broken);
    Expect(ShownBoard() == RowsOf(state.Board()), "the tiles show the board");
    Expect(bar_->PanelText(ScorePanel) == expected.score, "the score panel shows the score of the game");
    Expect(bar_->PanelText(RemainingPanel) == QString::number(state.Remaining()),
           "the remaining panel shows Remaining");
    Expect(bar_->PanelText(PreviewPanel) == expected.preview,
           "the preview panel shows the preview or the hint");
    if (expected.newGame) {
        ++figures_.newGames;
        Expect(state.Score() == 0 && state.Remaining() == Grid::CellCount && state.Level() == 2,
               "Neues Spiel deals a full board at the chosen level");
        Expect(dialogs_.SeenDialogs().size() == expected.dialogsBefore, "Neues Spiel opens no dialog");
        return;
    }
    GameState after = expected.after;
    CheckDialogs(expected, after);
    Expect(RowsOf(state.Board()) == RowsOf(after.Board()), "the board is what the turn's rules leave");
    Expect(state.Remaining() == after.Remaining(), "Remaining is what the turn's rules leave");
    Expect(state.Score() == after.Score(), "Score is what the turn's rules give, the bonus at most once");
    Expect(state.HighScores() == after.HighScores(), "the high score tables hold the entries made");
}

// A game that ends opens exactly one of the name prompt or "Game Over !"; an entered name is placed
// in the tables and followed by the high score window.
void Storm::CheckDialogs(const Expectation& expected, GameState& after) {
    const auto& seen = dialogs_.SeenDialogs();
    const std::size_t opened = seen.size() - expected.dialogsBefore;
    if (!expected.over) {
        Expect(opened == 0, "a turn that does not end the game opens no dialog");
        return;
    }
    ++figures_.gameEnds;
    figures_.boardClears += after.Remaining() == 0;
    if (opened == 0) {
        Expect(false, "the end of a game opens a dialog");
        return;
    }
    const ModalScript::Seen& first = seen[expected.dialogsBefore];
    if (!after.IsHighScore()) {
        Expect(opened == 1 && first.text == "Game Over !", "a game without an entry ends with Game Over !");
        return;
    }
    const bool entered = expected.dialogsBefore < confirmed_.size() && confirmed_[expected.dialogsBefore];
    Expect(first.className == "QInputDialog", "a high score asks for the name");
    Expect(opened == (entered ? 2u : 1u), "the high score window follows an entered name only");
    if (entered) {
        ++figures_.entries;
        after.InsertScore(StormName.toStdString());
        Expect(seen.back().className == "TForm3", "an entered name shows the high score window");
    }
}

void Storm::Expect(bool holds, const std::string& what) {
    if (!holds && faults_.size() < 20) {
        faults_.push_back("turn " + std::to_string(figures_.turns) + ": " + what);
    }
}

std::vector<std::string> Storm::ShownBoard() const {
    Grid shown;
    for (int n = 1; n <= Grid::CellCount; ++n) {
        shown[n].Color = tiles_[n - 1]->ImageIndex();
    }
    return RowsOf(shown);
}

// Names are entered for two prompts in three; every other dialog is closed the way a player would.
void Storm::Answer(QWidget* dialog) {
    const bool prompt = qobject_cast<QInputDialog*>(dialog) != nullptr;
    const bool enter = prompt && Uniform(random_, 0, 2) > 0;
    confirmed_.push_back(enter);
    if (enter) {
        ModalScript::TypeName(dialog, StormName);
    } else if (prompt) {
        ModalScript::Cancel(dialog);
    } else if (qobject_cast<QMessageBox*>(dialog)) {
        ModalScript::PressOk(dialog);
    } else {
        ModalScript::Close(dialog);
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

} // namespace

// Input that arrives while a turn refreshes the board waits for the turn to end: thousands of
// clicks and new games posted at random, some from inside a refresh, leave every turn whole.
TEST(InputStorm, leavesEveryTurnWholeWhileClicksAndNewGamesPourIn) {
    ScratchDirectory directory;
    ModalScript dialogs;
    TForm1 form1;
    TAboutBox aboutBox;
    TForm3 form3;
    form1.SetSecondaryWindows(&aboutBox, &form3);
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1, StateWaitBound));

    Storm storm(form1, dialogs);
    for (int round = 0; round < 40; ++round) {
        storm.SetUpBoard();
        storm.Post(80, 12);
        ASSERT_TRUE(storm.Drain()) << "round " << round << " does not come to rest";
    }
    EXPECT_TRUE(storm.Faults().empty()) << Joined(storm.Faults());

    const Storm::Figures& counted = storm.Counted();
    EXPECT_GT(counted.postedInRefresh, 0);
    EXPECT_GT(counted.newGames, 0);
    EXPECT_GT(counted.boardClears, 0);
    EXPECT_GT(counted.gameEnds, counted.boardClears);
    EXPECT_GT(counted.entries, 0);
    HighScoreTables saved{};
    ASSERT_FALSE(ScoreFile::Read(ScoreFile::FileName, saved).has_value());
    EXPECT_EQ(saved, form1.State().HighScores()) << "every entry was saved";

    const std::pair<const char*, int> figures[] = {
        {"Posted", counted.posted},     {"PostedInRefresh", counted.postedInRefresh},
        {"Turns", counted.turns},       {"NewGames", counted.newGames},
        {"GameEnds", counted.gameEnds}, {"BoardClears", counted.boardClears},
        {"Entries", counted.entries},
    };
    for (const auto& [name, value] : figures) {
        ::testing::Test::RecordProperty(name, value);
    }
}
