#include "main_window.h"

#include "about_box.h"
#include "accessible_roles.h"
#include "announcer.h"
#include "board_panel.h"
#include "cursor_targets.h"
#include "end_of_game_dialogs.h"
#include "help_box.h"
#include "high_score_window.h"
#include "input_hold.h"
#include "multi_image.h"
#include "placed_widgets.h"
#include "program_icon.h"
#include "screen_reader_keys.h"
#include "status_bar.h"
#include "tile_colors.h"
#include "tile_cursor.h"
#include "tile_images.h"
#include "window_font.h"
#include "window_placement.h"
#include "windows1252.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <algorithm>

namespace {

QString AppTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

// Where a screen reader says a cell is, e.g. "Zeile 12, Spalte 1".
QString CellPlace(int n) {
    return QString("Zeile %1, Spalte %2").arg(Grid::Row(n) + 1).arg(Grid::Column(n) + 1);
}

QString ColorName(int color) {
    return QString::fromUtf8(TileColors[color].Name);
}

// The key's choice of symbols, kept in the user's settings across starts.
constexpr const char* SymbolsKey = "symbols";

QSettings UserSettings() {
    return QSettings(QStringLiteral("zorbel"), QStringLiteral("zorbel"));
}

// The arrow keys move the board's cursor one tile, whatever modifiers are held.
std::optional<QPoint> CursorStep(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

// The mouse button a key on the board stands for: Space and Enter remove, the Menu key and
// Shift+F10 preview; NoButton for every other key.
Qt::MouseButton ButtonOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return modifiers == Qt::NoModifier ? Qt::LeftButton : Qt::NoButton;
    case Qt::Key_Menu:
        return modifiers == Qt::NoModifier ? Qt::RightButton : Qt::NoButton;
    case Qt::Key_F10:
        return modifiers == Qt::ShiftModifier ? Qt::RightButton : Qt::NoButton;
    default:
        return Qt::NoButton;
    }
}

} // namespace

QString ApplicationTitle(const QString& programFile) {
    const QString name = QFileInfo(programFile).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

TForm1::TForm1(std::optional<bool> symbols)
    : symbols_(symbols.value_or(UserSettings().value(SymbolsKey, false).toBool()))
    , ImageList1(CreateTileImages(symbols_))
    , hold_(new InputHold(this)) {
    setObjectName("Form1");
    setWindowTitle("Zorbel " ZORBEL_VERSION);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    setFixedSize(632, 340);
    CreateControls();
    KeepWindowPlacement(this);
    FormCreate();
}

void TForm1::SetSecondaryWindows(TAboutBox* aboutBox, TForm3* form3) {
    AboutBox = aboutBox;
    Form3 = form3;
}

void TForm1::CreateControls() {
    CreateBoard();
    CreateSidePanel();
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setGeometry(0, 318, 632, 22);
    StatusBar1->SetPanelText(ScoreCaption, "Punkte");
    StatusBar1->SetPanelText(RemainingCaption, "Restfelder");
    StatusBar1->SetPanelText(PreviewCaption, "Vorschau");
    StatusBar1->LabelPanel(ScoreCaption, ScorePanel);
    StatusBar1->LabelPanel(RemainingCaption, RemainingPanel);
    StatusBar1->LabelPanel(PreviewCaption, PreviewPanel);
    announcer_ = new TAnnouncer(this);
    ExposeAs(this, QAccessible::Window);
    ExposeAs(StatusBar1, QAccessible::StatusBar);
    ChainTabOrder();
    Button1->setFocus();
}

// The board takes the focus from the keyboard only, so a click on a tile leaves the focus where it was.
void TForm1::CreateBoard() {
    ExposeBoardPanels();
    Panel1 = new TBoardPanel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The tiles fill the panel inside its frame.
    const int frame = Panel1->frameWidth();
    Panel1->setGeometry(8, 8, Grid::Columns * TileSize + 2 * frame, Grid::Rows * TileSize + 2 * frame);
    Panel1->setFocusPolicy(Qt::TabFocus);
    Panel1->setAccessibleName(QStringLiteral("Spielfeld"));
    for (int n = 1; n <= Grid::CellCount; ++n) {
        auto* tile = new TMultiImage(Panel1);
        tile->setObjectName(QStringLiteral("MultiImage") + QString::number(n));
        tile->move(frame + TileSize * Grid::Column(n), frame + TileSize * Grid::Row(n));
        connect(tile, &TMultiImage::MouseUp, this, &TForm1::MultiImageClick);
        tiles_.push_back(tile);
    }
    cursor_ = new TTileCursor(Panel1, {frame, frame}, TileSize);
    connect(cursor_, &TTileCursor::Moved, this, &TForm1::DescribeCursor);
    Panel1->installEventFilter(this);
    ExposeBoard();
}

void TForm1::ExposeBoard() {
    TBoardPanel::Reading reading;
    // A screen reader reads a whole row by its cells' names when the cursor changes rows, and may
    // keep a description it read for seconds: a name is just the colour, and only the cell under
    // the cursor's also tells where it is and its group.
    reading.Name = [this](int n) {
        return n == cursor_->Cell() ? CellReading(n) : ColorName(state_.Board()[n].Color);
    };
    reading.Rect = [this](int n) { return tiles_[n - 1]->geometry(); };
    reading.CurrentCell = [this] { return cursor_->Cell(); };
    Panel1->SetReading(std::move(reading));
}

void TForm1::CreateSidePanel() {
    Panel3 = PlaceFrame(this, "Panel3", {520, 8, 105, 302}, QFrame::Panel | QFrame::Raised);
    RadioGroup1 = Place<QGroupBox>(Panel3, "RadioGroup1", " Level ", {8, 15, 89, 106});
    RadioButton1 = Place<QRadioButton>(Panel3, "RadioButton1", LevelNames[0], {24, 38, 65, 17});
    RadioButton2 = Place<QRadioButton>(Panel3, "RadioButton2", LevelNames[1], {24, 66, 65, 17});
    RadioButton3 = Place<QRadioButton>(Panel3, "RadioButton3", LevelNames[2], {24, 94, 65, 17});
    RadioButton2->setChecked(true);
    // The options' ids are their levels; the group keeps exactly one of them chosen.
    LevelChoice = new QButtonGroup(this);
    LevelChoice->addButton(RadioButton1, 1);
    LevelChoice->addButton(RadioButton2, 2);
    LevelChoice->addButton(RadioButton3, 3);
    ExposeAs(Panel3, QAccessible::Pane);
    ExposeOptionGroup(RadioGroup1, {RadioButton1, RadioButton2, RadioButton3});
    connect(LevelChoice, &QButtonGroup::buttonToggled, this, &TForm1::DescribeLevels);
    Button2 = Place<QPushButton>(Panel3, "Button2", "Neues Spiel", {8, 135, 89, 25});
    Button4 = Place<QPushButton>(Panel3, "Button4", "Bestenliste", {8, 195, 89, 25});
    Button3 = Place<QPushButton>(Panel3, "Button3", "Info", {8, 230, 89, 25});
    Button1 = Place<QPushButton>(Panel3, "Button1", "Beenden", {8, 265, 89, 25});
    for (QPushButton* button : {Button1, Button2, Button3, Button4}) {
        PressOnEnter(button);
    }
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

// The board comes first, so Tab from the last button and Shift+Tab from the first reach it. Of the
// level options only the chosen one is a tab stop; the arrow keys move between them.
void TForm1::ChainTabOrder() {
    QWidget* const order[] = {Panel1,       Button1,      Button2, RadioButton1,
                              RadioButton2, RadioButton3, Button3, Button4};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    const auto keepTabStop = [this] {
        for (QAbstractButton* option : LevelChoice->buttons()) {
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    connect(LevelChoice, &QButtonGroup::buttonToggled, this, keepTabStop);
    keepTabStop();
}

// A score file that fails to load is reported, and the board is still shown.
void TForm1::FormCreate() {
    for (TMultiImage* tile : tiles_) {
        tile->SetImages(&ImageList1);
    }
    InitGame();
    if (const auto error = state_.InitScores()) {
        ShowError(*error);
    }
    ShowImages();
}

void TForm1::InitGame() {
    state_.Deal(LevelChoice->checkedId());
    DescribeLevels();
    ShowStatus();
}

// The game under way keeps its level; a screen reader hears when the chosen one starts to count.
void TForm1::DescribeLevels() {
    for (QAbstractButton* option : LevelChoice->buttons()) {
        const bool waits = option->isChecked() && LevelChoice->id(option) != state_.Level();
        option->setAccessibleDescription(waits ? QString("gilt ab dem nächsten Spiel") : QString());
    }
}

void TForm1::ShowImages() {
    for (int n = 1; n <= Grid::CellCount; ++n) {
        TMultiImage* tile = tiles_[n - 1];
        if (tile->ImageIndex() != state_.Board()[n].Color) {
            tile->SetImageIndex(state_.Board()[n].Color);
            Panel1->AnnounceCellChanged(n);
        }
    }
    DescribeCursor();
    // Before the window is shown there is nothing to paint and no input to let through.
    if (isVisible()) {
        QCoreApplication::processEvents();
    }
}

void TForm1::DescribeCursor() {
    Panel1->AnnounceCurrentCell();
}

QString TForm1::CellReading(int n) {
    return CellPlace(n) + ": " + TileReading(n);
}

QString TForm1::TileReading(int n) {
    return WithGroup(ColorName(state_.Board()[n].Color), n);
}

QString TForm1::WithGroup(const QString& text, int n) {
    const QString group = GroupDescription(n, state_.PreviewGroup(n));
    return group.isEmpty() ? text : text + ", " + group;
}

QString TForm1::MoveReading(std::int32_t points, bool over) {
    const QString result = QString("+%1 Punkte, Stand %2, %3 Restfelder. ")
                               .arg(points)
                               .arg(state_.Score())
                               .arg(state_.Remaining());
    return result + (over ? QString("Spielende.") : "Hier: " + TileReading(cursor_->Cell()));
}

QString TForm1::GroupDescription(int n, std::optional<std::int32_t> groupSize) const {
    if (groupSize) {
        return QString("%1 Felder, %2 Punkte").arg(*groupSize).arg(GameState::GroupPoints(*groupSize));
    }
    return state_.Board()[n].Color != 0 ? QString("steht allein") : QString();
}

void TForm1::ShowStatus() {
    StatusBar1->SetPanelText(ScorePanel, QString::number(state_.Score()));
    StatusBar1->SetPanelText(RemainingPanel, QString::number(state_.Remaining()));
    StatusBar1->SetPanelText(PreviewPanel, " Rechte Maustaste", "Menü-Taste oder Umschalt+F10");
}

void TForm1::ShowScores() {
    for (int level = 1; level <= LevelCount; ++level) {
        for (int rank = 1; rank <= RanksPerLevel; ++rank) {
            const HighScoreEntry& entry = state_.HighScores()[level - 1][rank - 1];
            Form3->ShowEntry(level, rank, QString::fromStdString(Windows1252ToUtf8(entry.Name)),
                             entry.Points);
        }
    }
}

void TForm1::ShowError(const ScoreFileError& error) {
    QMessageBox::critical(this, AppTitle(), QString::fromStdString(error.Message) + ".");
}

void TForm1::MultiImageClick(TMultiImage* sender, Qt::MouseButton button) {
    if (button == Qt::MiddleButton) {
        return;
    }
    InputHold::Scope turn(*hold_);
    const int n = CellOf(sender);
    if (button == Qt::RightButton) {
        const std::optional<std::int32_t> groupSize = state_.PreviewGroup(n);
        if (groupSize) {
            StatusBar1->SetPanelText(PreviewPanel,
                                     QString::fromStdString(GameState::PreviewText(*groupSize)));
        }
        // The status bar keeps an older preview; a screen reader hears about a lone tile too.
        if (state_.Board()[n].Color != 0) {
            announcer_->Say("Vorschau: " + CellReading(n));
        }
        return;
    }
    const std::int32_t before = state_.Score();
    if (!state_.RemoveGroup(n)) {
        if (state_.Board()[n].Color != 0) {
            announcer_->Say(CellReading(n));
        }
        return;
    }
    ShowImages();
    const bool over = state_.FinishRemoval();
    ShowStatus();
    // The cell under the cursor keeps the focus, so a screen reader is told what now lies there.
    announcer_->Say(MoveReading(state_.Score() - before, over));
    if (over) {
        EndGame();
    }
}

int TForm1::CellOf(const TMultiImage* tile) const {
    return static_cast<int>(std::find(tiles_.begin(), tiles_.end(), tile) - tiles_.begin()) + 1;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::KeyPress) {
        return BoardKeyPress(*static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// A key held down repeats the cursor's steps but never a turn; a screen reader's own key does nothing.
bool TForm1::BoardKeyPress(const QKeyEvent& key) {
    if (IsScreenReadersKey(key)) {
        return true;
    }
    if (const std::optional<QPoint> step = CursorStep(key)) {
        cursor_->MoveBy(step->x(), step->y());
        return true;
    }
    if (const std::optional<int> target = CursorTarget(key)) {
        if (*target != cursor_->Cell()) {
            cursor_->MoveTo(*target);
        } else {
            // The cursor stays, so no cell takes the focus to tell the reader where it is.
            const bool noPartner = key.key() == Qt::Key_F3 && !state_.HasPartner(*target);
            announcer_->Say(noPartner ? QString("Kein Feld hat mehr einen Partner.") : CellReading(*target));
        }
        return true;
    }
    const Qt::MouseButton button = ButtonOf(key);
    if (button == Qt::NoButton) {
        return false;
    }
    if (!key.isAutoRepeat()) {
        MultiImageClick(tiles_[cursor_->Cell() - 1], button);
    }
    return true;
}

std::optional<int> TForm1::CursorTarget(const QKeyEvent& key) const {
    const int n = cursor_->Cell();
    const Grid& board = state_.Board();
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Home:
        return FirstTileInRow(board, n);
    case Qt::Key_End:
        return LastTileInRow(board, n);
    case Qt::Key_PageUp:
        return TopTileInColumn(board, n);
    case Qt::Key_PageDown:
        return BottomTileInColumn(board, n);
    case Qt::Key_F3:
        return NextPlayableCell(state_, n, modifiers == Qt::ShiftModifier ? -1 : 1);
    default:
        return std::nullopt;
    }
}

// Keys the focused control leaves alone arrive here, also from the board; like every key of the
// window, they wait while a turn is under way.
void TForm1::keyPressEvent(QKeyEvent* event) {
    const QKeyCombination key = event->keyCombination();
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_N)) {
        Button2Click();
    } else if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
        Button1Click();
    } else if (key == QKeyCombination(Qt::Key_F1)) {
        ShowHelp(this);
    } else if (key == QKeyCombination(Qt::Key_F2)) {
        ToggleSymbols();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TForm1::ShowSymbols(bool on) {
    symbols_ = on;
    ImageList1 = CreateTileImages(on);
    for (TMultiImage* tile : tiles_) {
        tile->SetImages(&ImageList1);
    }
}

// The key's choice holds for the next starts too, unless the command line says otherwise then.
void TForm1::ToggleSymbols() {
    ShowSymbols(!symbols_);
    UserSettings().setValue(SymbolsKey, symbols_);
    announcer_->Say(symbols_ ? QString("Symbole an") : QString("Symbole aus"));
}

// A failed save is shown and ends the turn; the new entry stays in memory for this run.
void TForm1::EndGame() {
    const QString score = QString("Endstand: %1 Punkte.").arg(state_.Score());
    if (!state_.IsHighScore()) {
        ShowGameOver(this, AppTitle(), score);
        return;
    }
    const std::optional<QString> name = AskForName(score);
    if (!name) {
        return;
    }
    const std::int32_t points = state_.Score();
    state_.InsertScore(name->toStdString());
    if (const auto error = state_.SaveScores()) {
        ShowError(*error);
        return;
    }
    ShowScores();
    MarkPlacedEntry(points);
    Form3->exec();
}

// An entry goes below those of equal points, also when a save merges it into another window's
// table; that table may have pushed it out.
void TForm1::MarkPlacedEntry(std::int32_t points) {
    const HighScoreTable& table = state_.HighScores()[state_.Level() - 1];
    for (int rank = RanksPerLevel; rank >= 1; --rank) {
        if (table[rank - 1].Points == points) {
            Form3->MarkPlaced(state_.Level(), rank);
            return;
        }
    }
}

void TForm1::Button1Click() {
    close();
}

void TForm1::Button2Click() {
    InputHold::Scope turn(*hold_);
    InitGame();
    ShowImages();
    announcer_->Say(QString("Neues Spiel, Level %1, %2 Restfelder. ")
                        .arg(LevelNames[state_.Level() - 1])
                        .arg(state_.Remaining()) +
                    CellReading(cursor_->Cell()));
}

void TForm1::Button3Click() {
    AboutBox->exec();
}

void TForm1::Button4Click() {
    ShowScores();
    Form3->exec();
}
