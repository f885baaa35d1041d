/*
 * Gives the program's secondary windows their shared frame, look and placement, and keeps the
 * cancel key from reaching QDialog.
 */
#include "fixed_dialog.h"

#include "program_icon.h"
#include "window_font.h"
#include "window_placement.h"

#include <QIcon>
#include <QKeyEvent>

TFixedDialog::TFixedDialog(QWidget* parent, const QString& caption, const QSize& clientSize,
                           Qt::WindowFlags titleButtons)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | titleButtons) {
    setWindowTitle(caption);
    setWindowIcon(ProgramIcon());
    setFixedSize(clientSize);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    KeepWindowPlacement(this);
}

void TFixedDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog answers this key by rejecting the dialog, so the event must end here; other keys,
    // Enter among them, go on to it.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}
