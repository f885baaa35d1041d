/*
 * Lays an accessible table over the board's panel. Qt gets a TBoardTable from BoardTableFactory,
 * and that makes a TBoardCell for a cell on demand; both ask the panel's Reading at each question
 * and so hold no copy of the game's state. The other way round, the panel sends events that name a
 * cell by its child index. Cell numbers start at 1, while child indexes, rows and columns start at
 * 0. SetReading has to come before a screen reader asks about the cells.
 */
#include "board_panel.h"

#include "grid.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <array>
#include <utility>

namespace {

// Cells point to their table and the table makes cells, so the cell's methods that use the table
// are defined after TBoardTable.
class TBoardTable;

// One cell of the board's table. It has no object of its own and lives as long as its table.
class TBoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TBoardCell(TBoardTable* table, int n)
        : table_(table)
        , n_(n) {}

    int Number() const { return n_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // A screen reader reaches the row, column and table of a cell through this cast; every other
    // interface is answered with null.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                    : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Grid::Column(n_); }
    int rowIndex() const override { return Grid::Row(n_); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    // Not owned. The pointer stays good because the table deletes its cells in its own destructor.
    TBoardTable* table_;
    int n_;
};

// The board panel as a table. Its cells are made when first asked for and registered, so that a
// screen reader can name them in its events; the table deletes them.
class TBoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBoardTable(TBoardPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Table) {}

    // Deleting by id removes a cell from Qt's registry and frees it in one step, so nothing else
    // may delete it. Cells nobody asked for still have id 0 and are skipped.
    ~TBoardTable() override {
        for (QAccessible::Id id : cells_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    TBoardPanel* Panel() const { return static_cast<TBoardPanel*>(widget()); }

    // Cell n, made on the first request.
    QAccessibleInterface* Cell(int n) const {
        // Numbers outside the board give null, so child(-1), which asks for cell 0, is harmless.
        if (n < 1 || n > Grid::CellCount) {
            return nullptr;
        }
        // A reference, so that the id assigned below is kept in the array: cell 1 uses cells_[0].
        QAccessible::Id& id = cells_[n - 1];
        if (id == 0) {
            // The lookups of Qt's interface are const, but a cell keeps a plain pointer to its
            // table; hence the cast here and the mutable array.
            id = QAccessible::registerAccessibleInterface(new TBoardCell(const_cast<TBoardTable*>(this), n));
        }
        return QAccessible::accessibleInterface(id);
    }

    int childCount() const override { return Grid::CellCount; }
    QAccessibleInterface* child(int index) const override { return Cell(index + 1); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const TBoardCell*>(child);
        // The inverse of child(): cell 7 is child 6. An interface that is no board cell, or a cell
        // of another board's table, gives -1.
        return cell != nullptr && cell->table() == this ? cell->Number() - 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates, while Reading::Rect answers in panel coordinates. A point
        // that lies in none of the rectangles finds no cell.
        const QPoint local = Panel()->mapFromGlobal(QPoint(x, y));
        for (int n = 1; n <= Grid::CellCount; ++n) {
            if (Panel()->Read().Rect(n).contains(local)) {
                return Cell(n);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Has to agree with TBoardCell::state(), which reports focus under the same two
        // conditions.
        return Panel()->hasFocus() ? Cell(Panel()->Read().CurrentCell()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Checked before Grid::CellAt, so that a column past the edge cannot be taken for a cell
        // of another row.
        const bool inside = row >= 0 && row < Grid::Rows && column >= 0 && column < Grid::Columns;
        return inside ? Cell(Grid::CellAt(row, column)) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        // Spoken counting starts at 1: column 0 is "Spalte 1".
        return QStringLiteral("Spalte %1").arg(column + 1);
    }
    QString rowDescription(int row) const override { return QStringLiteral("Zeile %1").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Grid::Columns; }
    int rowCount() const override { return Grid::Rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    mutable std::array<QAccessible::Id, Grid::CellCount> cells_{}; // 0: not made yet
};

bool TBoardCell::isValid() const {
    return table_->isValid();
}

QWindow* TBoardCell::window() const {
    return table_->window();
}

QAccessibleInterface* TBoardCell::parent() const {
    return table_;
}

QAccessibleInterface* TBoardCell::table() const {
    return table_;
}

QString TBoardCell::text(QAccessible::Text t) const {
    // Only the name is answered; a description, value or help text is empty.
    return t == QAccessible::Name ? table_->Panel()->Read().Name(n_) : QString();
}

QRect TBoardCell::rect() const {
    const TBoardPanel* panel = table_->Panel();
    const QRect local = panel->Read().Rect(n_);
    // Only the corner is moved to screen coordinates; the size stays as the reading gives it.
    return {panel->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State TBoardCell::state() const {
    QAccessible::State state;
    const TBoardPanel* panel = table_->Panel();
    state.focusable = true;
    state.focused = panel->hasFocus() && panel->Read().CurrentCell() == n_;
    state.invisible = !panel->isVisible();
    return state;
}

QAccessibleInterface* BoardTableFactory(const QString&, QObject* object) {
    // Null for other objects lets Qt go on to the other installed factories, such as the one for
    // widgets with chosen roles.
    if (auto* panel = qobject_cast<TBoardPanel*>(object)) {
        return new TBoardTable(panel);
    }
    return nullptr;
}

} // namespace

TBoardPanel::TBoardPanel(QWidget* parent)
    : QFrame(parent) {}

// The announcements check only CurrentCell before use; the table calls all three functions
// unchecked, so a reading has to fill in every one.
void TBoardPanel::SetReading(Reading reading) {
    reading_ = std::move(reading);
}

void TBoardPanel::AnnounceCurrentCell() {
    if (!reading_.CurrentCell) {
        return;
    }
    // The current cell's name says more than the others'. A reader reads a cell afresh as it takes
    // the focus, and says a change of the focused cell's name: for the cell that keeps the cursor,
    // the focus anew tells what it shows now, which the move's notification says already.
    const int current = reading_.CurrentCell();
    const bool moved = current != named_;
    // With the focus here, a move from cell 5 to 6 sends the name of 5, the name of 6, then the
    // focus on 6. If 6 stays current, only the focus is sent; without the panel's focus, only the
    // name of 6. At the first call named_ is 0, and there is no old cell to tell about.
    if (moved && named_ != 0) {
        AnnounceCell(QAccessible::NameChanged, named_);
    }
    if (moved || !hasFocus()) {
        AnnounceCell(QAccessible::NameChanged, current);
    }
    // Kept up to date without the focus too, so that the next move renames the cell that was
    // really current last.
    named_ = current;
    if (hasFocus()) {
        AnnounceCell(QAccessible::Focus, current);
    }
}

void TBoardPanel::AnnounceCell(QAccessible::Event type, int n) {
    QAccessibleEvent event(this, type);
    // The child index has to match TBoardTable::child(): cell 1 is child 0.
    event.setChild(n - 1);
    QAccessible::updateAccessibility(&event);
}

void TBoardPanel::AnnounceCellChanged(int n) {
    // CurrentCell is tested before it is called, since calling an empty std::function throws.
    const bool focused = hasFocus() && reading_.CurrentCell && n == reading_.CurrentCell();
    if (QAccessible::isActive() && !focused) {
        AnnounceCell(QAccessible::NameChanged, n);
    }
}

// Qt tells a screen reader that the panel took the focus once this handler has run; the cell under
// the cursor takes it after that.
void TBoardPanel::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    // If the focus has left again before the queued call runs, AnnounceCurrentCell sees that and
    // sends no focus event.
    QMetaObject::invokeMethod(this, &TBoardPanel::AnnounceCurrentCell, Qt::QueuedConnection);
}

void ExposeBoardPanels() {
    // The static runs its initializer once, so a repeated call does not install the factory a
    // second time.
    static const bool installed = [] {
        QAccessible::installFactory(BoardTableFactory);
        return true;
    }();
    (void)installed;
}
