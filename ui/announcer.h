#pragma once

#include <QWidget>

// Says a text through a screen reader, whatever has the focus: a notification that takes no room,
// shown anew with each text. Screen readers speak a notification as it appears; they ignore a cell
// that takes the focus it already has, and some cannot read a changed description or name.
class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* parent);

    // The text is also the notification's name until the next one.
    void Say(const QString& text);
};
