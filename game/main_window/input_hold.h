#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QEvent;
class QWidget;

// A refresh lets pending events through so the board paints tile by tile. While a turn is under
// way, the mouse and key input meant for the window is held here and handed on in its order once
// the turn is over, so a turn never starts inside another. Dialogs opened by the turn get their
// input as usual.
//
// Qt's own processEvents(QEventLoop::ExcludeUserInputEvents) in the refresh cannot take its place:
// it keeps back only the input still queued in the window system, not input events posted to the
// application, which it hands over inside the refresh (the tests' clicks and keys during a refresh
// are such events, and all three of those tests fail with it); and what it kept back comes out in
// the next loop that runs without the flag, which at the end of a game is the dialog's inside the
// same turn, where the clicks and keys meant for the main window are dropped as input for a window
// the dialog blocks instead of being handled after the turn.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window);

    class Scope {
    public:
        explicit Scope(InputHold& hold);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        InputHold& hold_;
    };

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool IsHeld(QObject* receiver, const QEvent* event) const;
    void Release();

    QWidget* window_;
    int depth_ = 0;
    bool releasing_ = false;
    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};
