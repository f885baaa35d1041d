#include "input_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

InputHold::InputHold(QWidget* window)
    : QObject(window)
    , window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::Scope::Scope(InputHold& hold)
    : hold_(hold) {
    ++hold_.depth_;
}

InputHold::Scope::~Scope() {
    if (--hold_.depth_ == 0) {
        hold_.Release();
    }
}

bool InputHold::eventFilter(QObject* receiver, QEvent* event) {
    if (depth_ == 0 || !IsHeld(receiver, event)) {
        return false;
    }
    held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

// Input reaches the window either through its native window or straight at one of its widgets.
bool InputHold::IsHeld(QObject* receiver, const QEvent* event) const {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    if (receiver == window_->windowHandle()) {
        return true;
    }
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget != nullptr && widget->window() == window_;
}

// A released event may start a turn of its own; input arriving meanwhile queues up behind the rest,
// so only the outermost release hands events on.
void InputHold::Release() {
    if (releasing_) {
        return;
    }
    releasing_ = true;
    while (!held_.empty()) {
        auto [receiver, event] = std::move(held_.front());
        held_.pop_front();
        if (receiver) {
            QCoreApplication::sendEvent(receiver, event.get());
        }
    }
    releasing_ = false;
}
