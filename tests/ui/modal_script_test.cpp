/*
 * Runs real modal dialogs against a ModalScript and checks how it answers them and what it
 * records. Answers are queued with Then before exec, which blocks until the dialog closes, so the
 * script has to act while exec runs. SeenDialogs is read afterwards to tell which dialogs it met.
 */
#include "modal_script.h"

#include <QInputDialog>
#include <QMessageBox>

#include <functional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// A dialog the script cannot answer must fail only the running test: it is closed, so the test
// program neither hangs in the dialog's loop nor crashes on an answer meant for another kind.
TEST(ModalScript, failsTheTestAndClosesADialogItCannotAnswer) {
    struct Case {
        const char* rule;
        std::function<void(QWidget*)> answer;
        const char* failure;
    };
    const Case cases[] = {
        {"no dialog expected", nullptr, "expected no dialog, got the dialog QMessageBox \"Titel\""},
        {"a name for a message box", [](QWidget* dialog) { ModalScript::TypeName(dialog, "x"); },
         "expected a text prompt"},
        {"a cancelled message box", &ModalScript::Cancel, "expected a text prompt"},
    };
    for (const Case& c : cases) {
        ModalScript dialogs;
        // An empty function queues nothing, so the box meets a script without steps.
        if (c.answer) {
            dialogs.Then(c.answer);
        }
        QMessageBox box(QMessageBox::NoIcon, "Titel", "Text", QMessageBox::Ok);
        // Catches the failure the script reports: this passes only if exec raises exactly one
        // nonfatal failure containing the expected text.
        EXPECT_NONFATAL_FAILURE(box.exec(), c.failure);
        EXPECT_FALSE(box.isVisible()) << c.rule;
        EXPECT_EQ(dialogs.SeenDialogs().size(), 1u) << c.rule;
    }
}

TEST(ModalScript, answersTheExpectedDialogsInOrder) {
    ModalScript dialogs;
    dialogs.Then([](QWidget* dialog) { ModalScript::TypeName(dialog, "Ada"); });
    dialogs.Then(&ModalScript::PressOk);
    QInputDialog prompt;
    prompt.setWindowTitle("Name");
    EXPECT_EQ(prompt.exec(), QDialog::Accepted);
    EXPECT_EQ(prompt.textValue(), "Ada");
    QMessageBox box(QMessageBox::NoIcon, "Titel", "Text", QMessageBox::Ok);
    EXPECT_EQ(box.exec(), QMessageBox::Ok);
    EXPECT_TRUE(dialogs.Done());
    // Stops on a wrong count, since the lines below index both entries.
    ASSERT_EQ(dialogs.SeenDialogs().size(), 2u);
    EXPECT_EQ(dialogs.SeenDialogs()[0].title, "Name");
    EXPECT_EQ(dialogs.SeenDialogs()[1].text, "Text");
}
