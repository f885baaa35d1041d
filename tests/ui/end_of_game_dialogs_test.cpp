#include "end_of_game_dialogs.h"
#include "modal_script.h"
#include "qt_printers.h"

#include <QAccessible>
#include <QChildEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int CentreX(const QRect& rect) {
    return (rect.left() + rect.right() + 1) / 2;
}

// The columns of the image's row band that differ from the band's first pixel.
std::pair<int, int> InkColumns(const QImage& image, const QRect& band) {
    const QRgb background = image.pixel(band.topLeft());
    int left = image.width();
    int right = -1;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// The box's caption room, centred button and text, and what a screen reader hears. A failed check
// ends it early: the caller closes the box all the same.
static void CheckGameOverBox(QWidget* dialog, const QString& caption) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), caption);
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), "OK");

    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    EXPECT_GE(box->width(), title.horizontalAdvance(caption) + 4 * title.height()) << caption.toStdString();

    const int centre = CentreX(box->rect());
    const QRect button =
        box->buttons()[0]->geometry().translated(box->buttons()[0]->parentWidget()->mapTo(box, QPoint()));
    EXPECT_LE(std::abs(CentreX(button) - centre), 1) << caption.toStdString();
    QLabel* text = nullptr;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == "Game Over !")
            text = label;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->accessibleName(), "Game Over ! Endstand: 0 Punkte.") << "a screen reader hears the score";
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect band(0, text->mapTo(box, QPoint()).y(), box->width(), text->height());
    const auto [left, right] = InkColumns(shown, band);
    EXPECT_LE(std::abs((left + right + 1) / 2 - centre), 2)
        << caption.toStdString() << ": " << left << " to " << right;
}

// A window manager writes the caption in its own, often bold and larger, font beside the window
// icon and buttons; the box leaves room for the caption and at least four such squares.
TEST(GameOverBox, fitsItsCaptionWithTextAndButtonCentred) {
    for (const QString caption : {"Zorbel", "Main_window_tests", "Ein_recht_langer_Programmname"}) {
        ModalScript dialogs;
        dialogs.Then([&caption](QWidget* dialog) {
            CheckGameOverBox(dialog, caption);
            ModalScript::PressOk(dialog);
        });
        ShowGameOver(nullptr, caption, "Endstand: 0 Punkte.");
        EXPECT_TRUE(dialogs.Done());
    }
}

namespace {

// Gives Qt's label of a message box another name as it goes into the box, as a Qt would that
// names it otherwise.
class LabelRenamer : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && watched->inherits("QMessageBox")) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->objectName() == "qt_msgbox_label") {
                child->setObjectName("renamed");
            }
        }
        return false;
    }
};

} // namespace

// Where Qt's label is not found by its name, the box is Qt's usual one and still does its work.
TEST(GameOverBox, staysUsableWithoutQtsLabel) {
    LabelRenamer renamer;
    QCoreApplication::instance()->installEventFilter(&renamer);
    ModalScript dialogs;
    dialogs.Then([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->findChild<QLabel*>("qt_msgbox_label"), nullptr) << "the label was renamed";
        EXPECT_EQ(box->text(), "Game Over !");
        EXPECT_EQ(box->accessibleDescription(), "Endstand: 0 Punkte.") << "a screen reader hears the score";
        ModalScript::PressOk(dialog);
    });
    ShowGameOver(nullptr, "Zorbel", "Endstand: 0 Punkte.");
    QCoreApplication::instance()->removeEventFilter(&renamer);
    EXPECT_TRUE(dialogs.Done());
}

// The prompt wraps above an empty field in a dialog of a usual width, centred on the screen.
TEST(NamePrompt, wrapsThePromptAboveTheFieldInAUsualWidth) {
    ModalScript dialogs;
    dialogs.Then([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->windowTitle(), "Bestenliste");
        EXPECT_GE(input->width(), 380);
        EXPECT_LE(input->width(), 420);

        const auto* prompt = input->findChild<QLabel*>();
        auto* field = input->findChild<QLineEdit*>();
        EXPECT_EQ(prompt->text(), "Sie haben ein Resultat für die Bestenliste erreicht. Bitte geben Sie "
                                  "Ihren Namen ein (max. 12 Zeichen):");
        EXPECT_GE(prompt->height(), 2 * prompt->fontMetrics().lineSpacing()) << "on more than one line";
        EXPECT_EQ(prompt->accessibleName(), prompt->text() + " Endstand: 9 Punkte.")
            << "a screen reader hears the score";
        QAccessibleInterface* fieldReading = QAccessible::queryAccessibleInterface(field);
        EXPECT_TRUE(fieldReading->relations(QAccessible::Label).isEmpty())
            << "the prompt is said with the dialog, not only with the field's focus";
        EXPECT_EQ(fieldReading->text(QAccessible::Name), "Name");
        EXPECT_LE(prompt->geometry().bottom(), field->geometry().top());
        EXPECT_TRUE(input->rect().contains(prompt->geometry()));
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(field->maxLength(), 255);
        QStringList buttons;
        for (const QPushButton* button : input->findChildren<QPushButton*>())
            buttons << button->text();
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"Cancel", "OK"}));

        const QRect frame = input->frameGeometry();
        const QRect area = input->screen()->availableGeometry();
        EXPECT_LE(std::abs(CentreX(frame) - CentreX(area)), 1) << ::testing::PrintToString(frame);
        EXPECT_LE(std::abs(frame.top() - area.top() - (area.bottom() - frame.bottom())), 1)
            << ::testing::PrintToString(frame);
        ModalScript::TypeName(dialog, "Jürgen");
    });
    EXPECT_EQ(AskForName("Endstand: 9 Punkte."), QString("Jürgen"));
}

// Enter held down from the last move repeats into the prompt; it must not answer it with an empty
// name. A fresh press of Enter does, and other held keys still repeat in the field.
TEST(NamePrompt, ignoresAHeldEnterButNotAFreshOne) {
    ModalScript dialogs;
    dialogs.Then([](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        const auto press = [field](Qt::Key key, bool held) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, {}, held);
            QCoreApplication::sendEvent(field, &event);
        };
        press(Qt::Key_Return, true);
        press(Qt::Key_Enter, true);
        EXPECT_TRUE(dialog->isVisible()) << "a held Enter answers nothing";
        field->setText("Ole!");
        press(Qt::Key_Backspace, true);
        EXPECT_EQ(field->text(), "Ole") << "a held Backspace still deletes";
        press(Qt::Key_Return, false);
    });
    EXPECT_EQ(AskForName("Endstand: 9 Punkte."), QString("Ole"));
}

TEST(NamePrompt, givesNothingWhenCancelled) {
    ModalScript dialogs;
    dialogs.Then(&ModalScript::Cancel);
    EXPECT_EQ(AskForName("Endstand: 9 Punkte."), std::nullopt);
}

} // namespace
