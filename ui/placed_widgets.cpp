#include "placed_widgets.h"

#include <QFrame>
#include <QLabel>

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, const QPoint& at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

QFrame* PlaceFrame(QWidget* parent, const QString& name, const QRect& geometry, int style) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(style);
    frame->setGeometry(geometry);
    return frame;
}
