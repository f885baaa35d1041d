#pragma once

#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPoint;
class QWidget;

// Controls of the fixed-size windows, placed at the positions of their layout; no layout managers.

// A plain-text label, sized to its text and font when its window is first shown.
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, const QPoint& at);

// style: a QFrame shape and shadow, e.g. QFrame::Panel | QFrame::Raised.
QFrame* PlaceFrame(QWidget* parent, const QString& name, const QRect& geometry, int style);

// A control that takes its text in its constructor, such as a button, an option or a group frame.
template <typename Control>
Control* Place(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
    auto* control = new Control(text, parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}
