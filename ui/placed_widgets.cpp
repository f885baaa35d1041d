#include "placed_widgets.h"

#include <QFrame>
#include <QLabel>

namespace {

// Measures its text when it first shows: the windows created hidden at start-up then load no
// fonts and lay out no text that nobody sees yet.
class TextSizedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent* event) override {
        if (!measured_) {
            measured_ = true;
            adjustSize();
        }
        QLabel::showEvent(event);
    }

private:
    bool measured_ = false;
};

} // namespace

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, const QPoint& at) {
    auto* label = new TextSizedLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    return label;
}

QFrame* PlaceFrame(QWidget* parent, const QString& name, const QRect& geometry, int style) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(style);
    frame->setGeometry(geometry);
    return frame;
}
