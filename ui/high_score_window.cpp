#include "high_score_window.h"

#include "accessible_roles.h"
#include "high_score_entry.h"
#include "placed_widgets.h"
#include "window_font.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

QString LabelName(int number) {
    return QStringLiteral("Label%1").arg(number);
}

// Each table's labels are numbered in tens: three titles and heads, then the names, then the points.
int NameLabelNumber(int level, int rank) {
    return 10 * level - 1 + rank;
}

int PointsLabelNumber(int level, int rank) {
    return NameLabelNumber(level, rank) + RanksPerLevel;
}

// Entry labels keep their size, so a long name is cut off at the label's edge.
QLabel* PlaceEntry(QWidget* panel, int number, const QRect& geometry, Qt::AlignmentFlag alignment) {
    auto* label = Place<QLabel>(panel, LabelName(number), QString(), geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// What a screen reader hears of an entry, e.g. "normal, Platz 1: Leser, 523 Punkte". A name is
// taken as it is, "%1" included.
QString EntryReading(int level, int rank, const QString& name, int points) {
    const QString place = QStringLiteral("%1, Platz %2: ").arg(LevelNames[level - 1]).arg(rank);
    return points == 0 ? place + QStringLiteral("frei")
                       : place + QStringLiteral("%1, %2 Punkte").arg(name, QString::number(points));
}

// A screen reader steps from entry to entry; a click leaves the focus where it was.
void ExposeEntry(QLabel* name) {
    name->setFocusPolicy(Qt::TabFocus);
    ExposeAs(name, QAccessible::ListItem);
}

void PlaceTable(QWidget* window, int table) {
    const int first = 3 * table + 1;
    const QString heading = QStringLiteral("Level: %1").arg(LevelNames[table]);
    QFrame* panel = PlaceFrame(window, QStringLiteral("Panel%1").arg(table + 1),
                               QRect(6 + 168 * table, 6, 163, 187), QFrame::Panel | QFrame::Raised);
    panel->setAccessibleName(heading);
    ExposeAs(panel, QAccessible::List);
    QLabel* title = PlaceLabel(panel, LabelName(first), heading, QPoint(12, 6));
    title->setFont(WindowFont(16, true));
    PlaceLabel(panel, LabelName(first + 1), QStringLiteral("Spielername"), QPoint(12, 36));
    PlaceLabel(panel, LabelName(first + 2), QStringLiteral("Punkte"), QPoint(114, 36));
    // The first table's rule sits one pixel lower than the others'.
    PlaceFrame(panel, QStringLiteral("Bevel%1").arg(table + 1), QRect(12, table == 0 ? 55 : 54, 138, 2),
               QFrame::HLine | QFrame::Sunken);
    for (int rank = 1; rank <= RanksPerLevel; ++rank) {
        const int top = 66 + 24 * (rank - 1);
        ExposeEntry(
            PlaceEntry(panel, NameLabelNumber(table + 1, rank), QRect(12, top, 85, 13), Qt::AlignLeft));
        PlaceEntry(panel, PointsLabelNumber(table + 1, rank), QRect(114, top, 35, 13), Qt::AlignRight);
    }
}

} // namespace

TForm3::TForm3(QWidget* parent)
    : TFixedDialog(parent, QStringLiteral("Bestenliste"), QSize(511, 239), Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    // Created first, so it leads the tab order and takes the focus: Enter and Space close the window.
    close_ = Place<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Schliessen"),
                                QRect(204, 204, 103, 25));
    close_->setFocus();
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    for (int table = 0; table < LevelCount; ++table)
        PlaceTable(this, table);
}

QLabel* TForm3::Label(int number) const {
    return findChild<QLabel*>(LabelName(number));
}

QLabel* TForm3::NameLabel(int level, int rank) const {
    return Label(NameLabelNumber(level, rank));
}

QLabel* TForm3::PointsLabel(int level, int rank) const {
    return Label(PointsLabelNumber(level, rank));
}

void TForm3::ShowEntry(int level, int rank, const QString& name, int points) {
    QLabel* entry = NameLabel(level, rank);
    entry->setText(name);
    PointsLabel(level, rank)->setText(QString::number(points));
    entry->setAccessibleName(EntryReading(level, rank, name, points));
    if (placed_ == entry) {
        placed_ = nullptr;
        setAccessibleDescription(QString());
    }
}

// A busy screen reader may move its focus to the new entry silently as the window opens; it still
// says the window with its description.
void TForm3::MarkPlaced(int level, int rank) {
    QLabel* entry = NameLabel(level, rank);
    if (placed_ != entry) {
        placed_ = entry;
        placed_->setAccessibleName(placed_->accessibleName() + QStringLiteral(", neu"));
        setAccessibleDescription(
            QStringLiteral("Neuer Eintrag: %1, Platz %2").arg(LevelNames[level - 1]).arg(rank));
    }
}

void TForm3::showEvent(QShowEvent* event) {
    if (placed_ != nullptr) {
        placed_->setFocus();
    } else {
        close_->setFocus();
    }
    TFixedDialog::showEvent(event);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        close();
        return;
    }
    if (plain && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        StepEntry(key == Qt::Key_Down ? 1 : -1);
        return;
    }
    TFixedDialog::keyPressEvent(event);
}

// The places in Tab's order, the first and the last staying where they are.
void TForm3::StepEntry(int step) {
    constexpr int places = LevelCount * RanksPerLevel;
    for (int place = 0; place < places; ++place) {
        if (NameLabel(place / RanksPerLevel + 1, place % RanksPerLevel + 1)->hasFocus()) {
            const int next = std::clamp(place + step, 0, places - 1);
            NameLabel(next / RanksPerLevel + 1, next % RanksPerLevel + 1)->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
