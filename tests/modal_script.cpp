#include "modal_script.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

ModalScript::ModalScript()
    : timer_(new QTimer) {
    QObject::connect(timer_, &QTimer::timeout, [this] { Poll(); });
    timer_->start(5);
}

ModalScript::~ModalScript() {
    delete timer_;
}

void ModalScript::Then(std::function<void(QWidget*)> answer) {
    answers_.push_back(std::move(answer));
}

void ModalScript::Otherwise(std::function<void(QWidget*)> answer) {
    otherwise_ = std::move(answer);
}

// A closed dialog may come back as the same window, or a new one at the same address: only one
// that is still open counts as answered.
void ModalScript::Poll() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog == answered_) {
        return;
    }
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        text = box->text();
    } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
        text = input->labelText();
    }
    seen_.push_back({dialog->metaObject()->className(), dialog->windowTitle(), text});
    answered_ = dialog;
    if (!answers_.empty()) {
        auto answer = std::move(answers_.front());
        answers_.pop_front();
        answer(dialog);
    } else if (otherwise_) {
        otherwise_(dialog);
    } else {
        Cancel(dialog); // unexpected: recorded and closed, so the test fails instead of hanging
    }
    if (answered_ && !answered_->isVisible()) {
        answered_ = nullptr;
    }
}

void ModalScript::TypeName(QWidget* dialog, const QString& name) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    input->setTextValue(name);
    input->accept();
}

void ModalScript::Cancel(QWidget* dialog) {
    qobject_cast<QDialog*>(dialog)->reject();
}

void ModalScript::PressOk(QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    box->button(QMessageBox::Ok)->click();
}

void ModalScript::Close(QWidget* dialog) {
    dialog->close();
}
