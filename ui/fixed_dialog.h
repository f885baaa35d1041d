#pragma once

#include <QDialog>

// A secondary window of fixed size in the button face colour and the window font. It has no cancel
// button, so Escape leaves it open; the title bar's close button still closes it. It opens centred
// on the screen the first time and afterwards where it was last.
class TFixedDialog : public QDialog {
    Q_OBJECT

protected:
    // titleButtons: what the title bar offers besides the system menu and the close button.
    TFixedDialog(QWidget* parent, const QString& caption, const QSize& clientSize,
                 Qt::WindowFlags titleButtons = {});

    void keyPressEvent(QKeyEvent* event) override;
};
