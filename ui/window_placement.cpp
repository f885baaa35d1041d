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

// Sees the events of one window as long as it lives. The window system's own showing and hiding, as
// in minimising, is left out: only the program's own open and close a window.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(QWidget* window)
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
                Shown();
            break;
        case QEvent::Hide:
            if (ours)
                Hidden();
            break;
        case QEvent::Move:
            Moved();
            break;
        case QEvent::Paint:
            Painted();
            break;
        default:
            break;
        }
        return false;
    }

protected:
    virtual void Shown() {}
    virtual void Hidden() {}
    virtual void Moved() {}
    virtual void Painted() {}

    QWidget* window_;
};

class WindowPlacement : public WindowWatcher {
public:
    using WindowWatcher::WindowWatcher;

private:
    // The show event comes before the window system shows the window, so it opens in place.
    void Shown() override {
        if (lastPosition_) {
            window_->move(*lastPosition_);
            return;
        }
        Centre();
        awaitingFrame_ = !FrameKnown();
    }

    void Moved() override { AdjustToFrame(); }
    void Painted() override { AdjustToFrame(); }

    // A window manager reports the frame once it has framed the window, by the time the window is
    // first painted or moved.
    void AdjustToFrame() {
        if (awaitingFrame_ && FrameKnown()) {
            awaitingFrame_ = false;
            Centre();
        }
    }

    // Kept from the hide event, before the window manager lets go of the window and its frame.
    void Hidden() override {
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

    std::optional<QPoint> lastPosition_;
    bool awaitingFrame_ = false;
};

#ifdef Q_OS_WASM
// A desktop's window manager makes a window active as it opens, and the one below active again as
// it closes, and the keys go to the active one; a page has none, so there each window does both.
class PageActivation : public WindowWatcher {
public:
    using WindowWatcher::WindowWatcher;

private:
    void Shown() override { activating_ = true; }

    // By the first paint the window that was active before is active again, and the window takes
    // the keys from it.
    void Painted() override {
        if (activating_) {
            activating_ = false;
            window_->activateWindow();
        }
    }

    // The game opens one window over another, so the one left open is the one below.
    void Hidden() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != window_ && window->isVisible()) {
                window->activateWindow();
                return;
            }
        }
    }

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
