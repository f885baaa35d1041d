#include "end_of_game_dialogs.h"

#include "high_score_entry.h"
#include "window_placement.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

namespace {

// A title bar shows the window icon and up to three buttons beside the caption.
constexpr int TitleBarControls = 4;
// A usual width for a dialog with a sentence of text.
constexpr int PromptDialogWidth = 400;

// Title bar fonts are commonly bold and larger than the windows' own font.
int TitleBarWidth(const QString& caption) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + TitleBarControls * 2 * metrics.height();
}

// Enter still held from the move that ended the game repeats into the prompt; taken there, it would
// record an empty name before the player saw the question. Other held keys, Backspace say, repeat.
class HeldConfirmFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    }
};

// Qt makes the prompt the field's label as the dialog shows. A screen reader says a dialog's texts
// that label nothing as the dialog opens, but a label only with its field's focus, which a busy
// reader may take silently: unlinked, the prompt is heard whatever the focus.
class UnlinkPromptFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* dialog, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            dialog->findChild<QLabel*>()->setBuddy(nullptr);
        }
        return false;
    }
};

// Screen readers say a label by its accessible name where it has one.
void AddScoreForScreenReaders(QLabel* label, const QString& score) {
    label->setAccessibleName(label->text() + QLatin1Char(' ') + score);
}

// The text spans the indent the box keeps for an icon, so that it centres on the box.
void CentreText(QGridLayout& grid, QLabel& text, const QString& caption) {
    grid.removeWidget(&text);
    grid.addWidget(&text, 0, 0, 1, grid.columnCount());
    text.setAlignment(Qt::AlignCenter);
    text.setMinimumWidth(TitleBarWidth(caption));
}

} // namespace

void ShowGameOver(QWidget* parent, const QString& caption, const QString& score) {
    QMessageBox box(QMessageBox::NoIcon, caption, QStringLiteral("Game Over !"), QMessageBox::Ok, parent);
    // The label is Qt's own, found by the name Qt gives it, in Qt's own grid: where either is not
    // found, the box stays Qt's usual one and tells a screen reader the score itself.
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (text && grid && grid->indexOf(text) >= 0) {
        CentreText(*grid, *text, caption);
        AddScoreForScreenReaders(text, score);
    } else {
        box.setAccessibleDescription(score);
    }
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        buttons->setCenterButtons(true);
    }
    box.exec();
}

std::optional<QString> AskForName(const QString& score) {
    QInputDialog dialog;
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(QStringLiteral("Bestenliste"));
    dialog.setLabelText(QStringLiteral("Sie haben ein Resultat für die Bestenliste erreicht. Bitte geben "
                                       "Sie Ihren Namen ein (max. %1 Zeichen):")
                            .arg(HighScoreEntry::MaxNameLength));
    dialog.setTextValue(QString());
    auto* field = dialog.findChild<QLineEdit*>();
    field->setMaxLength(255);
    field->installEventFilter(new HeldConfirmFilter(&dialog));
    // The dialog takes the width of its widest line: the prompt's sets it.
    auto* prompt = dialog.findChild<QLabel*>();
    prompt->setWordWrap(true);
    AddScoreForScreenReaders(prompt, score);
    dialog.installEventFilter(new UnlinkPromptFilter(&dialog));
    field->setAccessibleName(QStringLiteral("Name"));
    const QStyle* style = dialog.style();
    prompt->setMinimumWidth(PromptDialogWidth - style->pixelMetric(QStyle::PM_LayoutLeftMargin) -
                            style->pixelMetric(QStyle::PM_LayoutRightMargin));
    KeepWindowPlacement(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}
