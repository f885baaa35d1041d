/*
 * Turns each text into a fresh appearance of an empty widget named by it.
 */
#include "announcer.h"

#include "accessible_roles.h"

TAnnouncer::TAnnouncer(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    setVisible(false);
    ExposeAs(this, QAccessible::Notification);
}

void TAnnouncer::Say(const QString& text) {
    setAccessibleName(text);
    // A widget already visible would ignore setVisible(true), so it is hidden first.
    setVisible(false);
    setVisible(true);
}
