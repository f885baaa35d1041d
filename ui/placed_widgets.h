#pragma once

class QFrame;
class QLabel;
class QPoint;
class QRect;
class QString;
class QWidget;

// Controls of the fixed-size windows, placed at the positions of their layout; no layout managers.

// A plain-text label, sized to its text in the parent's font.
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, const QPoint& at);

// style: a QFrame shape and shadow, e.g. QFrame::Panel | QFrame::Raised.
QFrame* PlaceFrame(QWidget* parent, const QString& name, const QRect& geometry, int style);
