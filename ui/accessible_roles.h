#pragma once

#include <QAccessible>

class QAbstractButton;
class QGroupBox;
class QWidget;

// What a screen reader is told about widgets whose class says too little: the role it sees, and a
// group frame that holds options which are not its children. Each call comes before the widget is
// shown.

// The widget shows to a screen reader as `role`, named by its accessible name, or by its title
// when it is a window. A static text reads as a whole and lists none of its parts; a list lists
// only its children shown as list items; a label that captions a sibling is read with it, not on
// its own.
void ExposeAs(QWidget* widget, QAccessible::Role role);

// A widget exposed by ExposeAs also offers `text` through a text interface, where a screen reader
// reads the widget's text and not its name: Orca 48 reads a label in a status bar only so. The text
// may change while the widget is shown.
void SetAccessibleText(QWidget* widget, const QString& text);

// A screen reader finds the options inside the group frame, which names them as a group, although
// they are children of the frame's parent; that parent no longer lists them. Each option's
// description tells its place among them ("2 von 3"), followed by its accessible description.
void ExposeOptionGroup(QGroupBox* group, const QList<QAbstractButton*>& options);
