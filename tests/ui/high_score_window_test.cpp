#include "high_score_window.h"
#include "window_checks.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const Titles[] = {"Level: leicht", "Level: normal", "Level: schwer"};

QImage Rendered(QLabel& label) {
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The label's background with text drawn as it is, no markup and no access-key markers.
QImage DrawnLiterally(QLabel& label, const QString& text) {
    label.clear();
    QImage image = Rendered(label);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(label.palette().color(label.foregroundRole()));
    painter.drawText(label.contentsRect(), int(label.alignment()), text);
    return image;
}

TEST(HighScoreWindow, isAFixedWindowWithACloseAndAMinimiseBox) {
    TForm3 form;
    EXPECT_EQ(form.windowTitle(), "Bestenliste");
    EXPECT_EQ(form.size(), QSize(511, 239));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    const auto* close = form.findChild<QPushButton*>("Button1");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Schliessen");
    EXPECT_EQ(close->geometry(), QRect(204, 204, 103, 25));
    EXPECT_FALSE(close->isDefault());
}

TEST(HighScoreWindow, laysOutThreeTablesWithNumberedLabels) {
    // Per table: title, name head, points head; then the names and the points of ranks 1 to 5.
    struct Table {
        int title;
        int nameHead;
        int pointsHead;
        int names[5];
        int points[5];
    };
    const Table tables[] = {
        {1, 2, 3, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19}},
        {4, 5, 6, {20, 21, 22, 23, 24}, {25, 26, 27, 28, 29}},
        {7, 8, 9, {30, 31, 32, 33, 34}, {35, 36, 37, 38, 39}},
    };
    TForm3 form;
    for (int table = 0; table < 3; ++table) {
        const Table& numbers = tables[table];
        const auto* panel = form.findChild<QWidget*>(QStringLiteral("Panel%1").arg(table + 1));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->geometry(), QRect(6 + 168 * table, 6, 163, 187));
        const auto* rule = panel->findChild<QWidget*>(QStringLiteral("Bevel%1").arg(table + 1));
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->geometry(), QRect(12, table == 0 ? 55 : 54, 138, 2));

        QLabel* title = form.Label(numbers.title);
        EXPECT_EQ(title->text(), Titles[table]);
        EXPECT_EQ(title->pos(), QPoint(12, 6));
        EXPECT_EQ(title->font().pixelSize(), 16);
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(form.Label(numbers.nameHead)->text(), "Spielername");
        EXPECT_EQ(form.Label(numbers.nameHead)->pos(), QPoint(12, 36));
        EXPECT_EQ(form.Label(numbers.pointsHead)->text(), "Punkte");
        EXPECT_EQ(form.Label(numbers.pointsHead)->pos(), QPoint(114, 36));

        for (int rank = 1; rank <= 5; ++rank) {
            const int top = 66 + 24 * (rank - 1);
            QLabel* name = form.Label(numbers.names[rank - 1]);
            QLabel* points = form.Label(numbers.points[rank - 1]);
            EXPECT_EQ(form.NameLabel(table + 1, rank), name);
            EXPECT_EQ(form.PointsLabel(table + 1, rank), points);
            ASSERT_NE(name, nullptr);
            ASSERT_NE(points, nullptr);
            EXPECT_EQ(name->parentWidget(), panel);
            EXPECT_EQ(name->geometry(), QRect(12, top, 85, 13)) << name->objectName().toStdString();
            EXPECT_TRUE(name->alignment() & Qt::AlignLeft);
            EXPECT_EQ(points->parentWidget(), panel);
            EXPECT_EQ(points->geometry(), QRect(114, top, 35, 13)) << points->objectName().toStdString();
            EXPECT_TRUE(points->alignment() & Qt::AlignRight);
        }
    }
    EXPECT_EQ(form.Label(0), nullptr);
    EXPECT_EQ(form.Label(40), nullptr);
}

// Titles and column heads fit their text once the window shows, the bold titles included; the
// entries keep their fixed size.
TEST(HighScoreWindow, showsTitlesAndHeadsSizedToTheirText) {
    TForm3 form;
    form.show();
    for (int number = 1; number <= 9; ++number) {
        const QLabel* label = form.Label(number);
        EXPECT_EQ(label->size(), label->sizeHint()) << label->text().toStdString();
    }
    EXPECT_EQ(form.NameLabel(1, 1)->size(), QSize(85, 13));
}

// Names are shown as typed: "&" marks no access key and "<b>" is no markup. A long name is cut off.
TEST(HighScoreWindow, showsEntriesExactlyAsTyped) {
    TForm3 form;
    for (const char* text : {"A&B", "&&", "<b>fett</b>", "WWWWWWWWWWWW"}) {
        QLabel* name = form.Label(10);
        name->setText(text);
        const QImage shown = Rendered(*name);
        EXPECT_EQ(shown, DrawnLiterally(*name, text)) << text;
        EXPECT_EQ(name->size(), QSize(85, 13)) << text;
    }
}

// A screen reader reads each entry whole, with its level and rank, as the name label, and a place
// no one has yet as free; the points label is not read on its own.
TEST(HighScoreWindow, readsEachEntryWholeToAScreenReader) {
    TForm3 form;
    const struct {
        int level, rank;
        QString name;
        int points;
        QString read;
    } entries[] = {
        {2, 1, "Leser", 866, "normal, Platz 1: Leser, 866 Punkte"},
        {3, 5, "Zo&e", 77, "schwer, Platz 5: Zo&e, 77 Punkte"},
        {1, 2, "------------", 0, "leicht, Platz 2: frei"},
        {1, 3, "%1%2", 5, "leicht, Platz 3: %1%2, 5 Punkte"},
    };
    for (const auto& e : entries) {
        form.ShowEntry(e.level, e.rank, e.name, e.points);
        EXPECT_EQ(form.NameLabel(e.level, e.rank)->text(), e.name);
        EXPECT_EQ(form.PointsLabel(e.level, e.rank)->text(), QString::number(e.points));
        EXPECT_EQ(form.NameLabel(e.level, e.rank)->accessibleName(), e.read);
    }
}

// Each table is a list named by its title that holds its five places and nothing else, and Tab
// steps from "Schliessen" through every place, level by level, and back.
TEST(HighScoreWindow, letsAScreenReaderStepFromEntryToEntryLevelByLevel) {
    TForm3 form;
    for (int level = 1; level <= 3; ++level) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(
            form.findChild<QWidget*>(QStringLiteral("Panel%1").arg(level)));
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->text(QAccessible::Name), Titles[level - 1]);
        ASSERT_EQ(list->childCount(), 5);
        for (int rank = 1; rank <= 5; ++rank) {
            QAccessibleInterface* item = list->child(rank - 1);
            EXPECT_EQ(item->object(), form.NameLabel(level, rank));
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->parent(), list);
            EXPECT_EQ(list->indexOfChild(item), rank - 1);
        }
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
    for (int level = 1; level <= 3; ++level) {
        for (int rank = 1; rank <= 5; ++rank) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), form.NameLabel(level, rank)) << level << ", " << rank;
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QPushButton*>("Button1"));
}

// Down and Up step through the places as Tab does, from the last place of a level to the first of
// the next and back, and stay at the first and the last.
TEST(HighScoreWindow, stepsThroughThePlacesByTheArrowKeys) {
    TForm3 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
    const struct {
        int level, rank;
        Qt::Key key;
        int toLevel, toRank;
    } steps[] = {
        {1, 1, Qt::Key_Down, 1, 2}, {1, 5, Qt::Key_Down, 2, 1}, {2, 1, Qt::Key_Up, 1, 5},
        {1, 1, Qt::Key_Up, 1, 1},   {3, 5, Qt::Key_Down, 3, 5}, {3, 3, Qt::Key_Up, 3, 2},
    };
    for (const auto& s : steps) {
        form.NameLabel(s.level, s.rank)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(QApplication::focusWidget(), form.NameLabel(s.toLevel, s.toRank))
            << s.level << ", " << s.rank << " " << QTest::toString(s.key);
    }
}

// The entry just placed is heard as new, with the window and as the focus when the window opens; the
// next filling marks nothing, and the window opens on "Schliessen" again.
TEST(HighScoreWindow, opensOnTheEntryJustPlacedMarkedAsNew) {
    TForm3 form;
    form.ShowEntry(2, 3, "Leser", 523);
    form.MarkPlaced(2, 3);
    form.MarkPlaced(2, 3);
    EXPECT_EQ(form.NameLabel(2, 3)->accessibleName(), "normal, Platz 3: Leser, 523 Punkte, neu");
    EXPECT_EQ(form.accessibleDescription(), "Neuer Eintrag: normal, Platz 3")
        << "said with the window, should a screen reader move its focus silently";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
    EXPECT_EQ(QApplication::focusWidget(), form.NameLabel(2, 3));
    form.close();

    form.ShowEntry(2, 3, "Leser", 523);
    EXPECT_EQ(form.NameLabel(2, 3)->accessibleName(), "normal, Platz 3: Leser, 523 Punkte");
    EXPECT_EQ(form.accessibleDescription(), "");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QPushButton*>("Button1"));
}

// What a screen reader finds changes nothing on the screen: the window looks the same whether it
// opens on "Schliessen" or on an entry just placed, or the focus was tabbed to an entry.
TEST(HighScoreWindow, looksTheSameWhereverTheFocusIs) {
    TForm3 form;
    form.ShowEntry(2, 1, "Leser", 523);
    const auto shown = [&form] {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
        return form.grab().toImage();
    };
    const QImage onButton = shown();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.NameLabel(1, 1));
    EXPECT_EQ(form.grab().toImage(), onButton) << "tabbed to an entry";
    form.close();
    form.MarkPlaced(2, 1);
    EXPECT_EQ(shown(), onButton) << "opened on the entry just placed";
}

TEST(HighScoreWindow, opensWithTheFocusOnTheCloseButton) {
    TForm3 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QPushButton*>("Button1"));
}

// The close button holds the focus, so Enter and Space press it; there is no cancel button for Escape.
// Where the entry just placed has the focus, Enter and Space close the window as well.
TEST(HighScoreWindow, closesWithEnterOrSpaceButNotWithEscape) {
    TForm3 form;
    for (const bool placed : {false, true}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            if (placed) {
                form.MarkPlaced(1, 1);
            }
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form, StateWaitBound));
            ASSERT_EQ(QApplication::focusWidget() == form.NameLabel(1, 1), placed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(form.isVisible());
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_FALSE(form.isVisible()) << key << (placed ? " on the entry just placed" : "");
        }
    }
}

TEST(HighScoreWindow, closesWithItsButton) {
    TForm3 form;
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
