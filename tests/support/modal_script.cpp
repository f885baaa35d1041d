#include "modal_script.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A dialog the script cannot answer as told fails the running test and is closed, so the test goes
// on and reports it instead of hanging or crashing.
void Refuse(QWidget* dialog, const char* expected) {
    ADD_FAILURE() << "expected " << expected << ", got the dialog " << dialog->metaObject()->className()
                  << " \"" << dialog->windowTitle().toStdString() << "\"";
    ModalScript::Close(dialog);
}

} // namespace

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
        Refuse(dialog, "no dialog");
    }
    if (answered_ && !answered_->isVisible()) {
        answered_ = nullptr;
    }
}

void ModalScript::TypeName(QWidget* dialog, const QString& name) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    if (input == nullptr) {
        Refuse(dialog, "a text prompt");
        return;
    }
    input->setTextValue(name);
    input->accept();
}

void ModalScript::Cancel(QWidget* dialog) {
    if (qobject_cast<QInputDialog*>(dialog) == nullptr) {
        Refuse(dialog, "a text prompt");
        return;
    }
    Close(dialog);
}

void ModalScript::PressOk(QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QAbstractButton* ok = box != nullptr ? box->button(QMessageBox::Ok) : nullptr;
    if (ok == nullptr) {
        Refuse(dialog, "a message box with an OK button");
        return;
    }
    ok->click();
}

// A message box without a cancelling button ignores a close request, so dialogs are rejected.
void ModalScript::Close(QWidget* dialog) {
    if (auto* modal = qobject_cast<QDialog*>(dialog)) {
        modal->reject();
    } else {
        dialog->close();
    }
}
