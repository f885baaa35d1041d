#include "window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPoint>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QWidget* window)
        : QObject(window)
        , window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        // The window system's own showing and hiding, as in minimising, leaves the window in place.
        const bool ours = !event->spontaneous();
        switch (event->type()) {
        case QEvent::Show:
            if (ours)
                Shown();
            break;
        case QEvent::Hide:
            if (ours)
                Hidden();
            break;
        case QEvent::Move:
            AdjustToFrame();
            break;
        case QEvent::Paint:
            AdjustToFrame();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The show event comes before the window system shows the window, so it opens in place.
    void Shown() {
        if (lastPosition_) {
            window_->move(*lastPosition_);
            return;
        }
        Centre();
        awaitingFrame_ = !FrameKnown();
    }

    // A window manager reports the frame once it has framed the window, by the time the window is
    // first painted or moved.
    void AdjustToFrame() {
        if (awaitingFrame_ && FrameKnown()) {
            awaitingFrame_ = false;
            Centre();
        }
    }

    // Kept from the hide event, before the window manager lets go of the window and its frame.
    void Hidden() {
        awaitingFrame_ = false;
        lastPosition_ = FramePosition();
    }

    // Asked of the native window: the widget keeps the frame it last saw, until its next move.
    QMargins FrameMargins() const {
        const QWindow* native = window_->windowHandle();
        return native != nullptr ? native->frameMargins() : QMargins();
    }

    QPoint FramePosition() const {
        const QWindow* native = window_->windowHandle();
        return native != nullptr ? native->framePosition() : window_->pos();
    }

    bool FrameKnown() const { return !FrameMargins().isNull(); }

    // A window's position is that of its frame.
    void Centre() {
        const QSize frame = window_->size().grownBy(FrameMargins());
        const QRect area = window_->screen()->availableGeometry();
        window_->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame, area).topLeft());
    }

    QWidget* window_;
    std::optional<QPoint> lastPosition_;
    bool awaitingFrame_ = false;
};

#ifdef Q_OS_WASM
// A desktop's window manager makes a window active as it opens, and the one below active again as
// it closes, and the keys go to the active one; a page has none, so there each window does both.
class PageActivation : public QObject {
public:
    explicit PageActivation(QWidget* window)
        : QObject(window)
        , window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        const bool ours = !event->spontaneous();
        switch (event->type()) {
        case QEvent::Show:
            if (ours)
                activating_ = true;
            break;
        case QEvent::Paint:
            ActivateOnce();
            break;
        case QEvent::Hide:
            if (ours)
                ActivateBelow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // By the first paint the window that was active before is active again, and the window takes
    // the keys from it.
    void ActivateOnce() {
        if (activating_) {
            activating_ = false;
            window_->activateWindow();
        }
    }

    // The game opens one window over another, so the one left open is the one below.
    void ActivateBelow() const {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != window_ && window->isVisible()) {
                window->activateWindow();
                return;
            }
        }
    }

    QWidget* window_;
    bool activating_ = false;
};
#endif

} // namespace

void KeepWindowPlacement(QWidget* window) {
    // Made first, so that its filter, called after the placement's, sees the window in place.
#ifdef Q_OS_WASM
    new PageActivation(window);
#endif
    new WindowPlacement(window);
}
