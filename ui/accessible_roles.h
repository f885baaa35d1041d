#pragma once

#include <QAccessible>

class QAbstractButton;
class QGroupBox;
class QWidget;

// What a screen reader is told about widgets whose class says too little: the role it sees, and a
// group frame that holds options which are not its children. Each call comes before the widget is
// shown.

// The widget shows to a screen reader as `role`, named by its accessible name, or by its title
// when it is a window.
void ExposeAs(QWidget* widget, QAccessible::Role role);

// A screen reader finds the options inside the group frame, which names them as a group, although
// they are children of the frame's parent; that parent no longer lists them.
void ExposeOptionGroup(QGroupBox* group, const QList<QAbstractButton*>& options);
