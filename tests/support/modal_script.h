#pragma once

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

// Answers the modal dialogs a test expects, in order, from a timer that runs inside their own
// event loops, and records what each dialog showed. A dialog nobody expected, or one of another
// kind than its answer needs, fails the running test and is closed.
class ModalScript {
public:
    struct Seen {
        QString className;
        QString title;
        QString text;
    };

    ModalScript();
    ~ModalScript();

    void Then(std::function<void(QWidget*)> answer);
    // Answers every dialog that comes once the expected ones are through, instead of closing it.
    void Otherwise(std::function<void(QWidget*)> answer);
    const std::vector<Seen>& SeenDialogs() const { return seen_; }
    bool Done() const { return answers_.empty(); }

    // Ready-made answers.
    static void TypeName(QWidget* dialog, const QString& name);
    static void Cancel(QWidget* dialog);
    static void PressOk(QWidget* dialog);
    static void Close(QWidget* dialog);

private:
    void Poll();

    std::deque<std::function<void(QWidget*)>> answers_;
    std::function<void(QWidget*)> otherwise_;
    std::vector<Seen> seen_;
    QPointer<QWidget> answered_; // while an answer has not closed it yet
    QTimer* timer_;
};
