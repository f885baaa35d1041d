/*
 * Gives a push button Return and Enter through an event filter, which withholds the click from a
 * keypad Enter that an active screen reader claims.
 */
#include "screen_reader_keys.h"

#include <QAccessible>

namespace {

class PressOnEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so that one is masked out.
        const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)) {
            return false;
        }
        if (!IsScreenReadersKey(key)) {
            static_cast<QPushButton*>(watched)->click();
        }
        // Swallowed even when no click was made, so the reader's key goes no further.
        return true;
    }
};

} // namespace

bool IsScreenReadersKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Enter && key.modifiers().testFlag(Qt::KeypadModifier) &&
           QAccessible::isActive();
}

void PressOnEnter(QPushButton* button) {
    button->setAutoDefault(false);
    // As the button's child, the filter is deleted with it.
    button->installEventFilter(new PressOnEnterFilter(button));
}
