#include "about_box.h"
#include "program_icon.h"
#include "qt_printers.h"
#include "window_checks.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Control {
    const char* name;
    QPoint position;
    const char* text;
};

TEST(AboutBox, namesTheProgramAndItsVersion) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "Info");
    EXPECT_EQ(box.size(), QSize(282, 149));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                      Qt::WindowContextHelpButtonHint));
    for (const Control& control :
         {Control{"ProductName", {88, 14}, "Zorbel"}, Control{"Version", {136, 14}, "Version 3.0"},
          Control{"Label1", {88, 64}, "Freeware"}}) {
        const auto* label = box.findChild<QLabel*>(control.name);
        ASSERT_NE(label, nullptr) << control.name;
        EXPECT_EQ(label->pos(), control.position) << control.name;
        EXPECT_EQ(label->text(), control.text) << control.name;
        EXPECT_EQ(label->parentWidget()->objectName(), "Panel1") << control.name;
    }
}

// A screen reader speaks the box whole as it opens, in reading order: its panel is one text, and its
// labels are not read again on their own.
TEST(AboutBox, readsAsOneTextToAScreenReader) {
    TAboutBox box;
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(box.findChild<QWidget*>("Panel1"));
    EXPECT_EQ(panel->role(), QAccessible::StaticText);
    EXPECT_EQ(panel->text(QAccessible::Name), "Zorbel, Version 3.0, Ein Legespiel in C++ und Qt, Freeware");
    EXPECT_EQ(panel->childCount(), 0);
}

// The labels are measured late, when the box first shows; by then each fits its text exactly.
TEST(AboutBox, showsEachLabelSizedToItsText) {
    TAboutBox box;
    box.show();
    for (const char* name : {"ProductName", "Version", "Notice", "Label1"}) {
        const auto* label = box.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->size(), label->sizeHint()) << name;
    }
}

TEST(AboutBox, placesItsFramesIconAndButton) {
    TAboutBox box;
    const auto geometryOf = [&box](const char* name) { return box.findChild<QWidget*>(name)->geometry(); };
    EXPECT_EQ(geometryOf("Panel1"), QRect(8, 8, 265, 97));
    EXPECT_EQ(geometryOf("Bevel1"), QRect(8, 8, 249, 81));
    EXPECT_EQ(geometryOf("ProgramIcon"), QRect(24, 16, 33, 33));
    EXPECT_EQ(geometryOf("OKButton"), QRect(103, 116, 75, 25));

    // The icon shows at its own 32 pixels from the top left corner, not stretched to 33.
    box.show();
    const int iconPixels = qRound(32 * box.devicePixelRatioF());
    const QImage shown =
        box.findChild<QLabel*>("ProgramIcon")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage icon = DrawProgramIcon(iconPixels).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(0, 0, iconPixels, iconPixels), icon);
}

// The panel shows the box's face, so the light edges of the panel and of the frame inside it stand out.
TEST(AboutBox, drawsItsPanelInTheBoxsFaceSoEveryEdgeShows) {
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, StateWaitBound));
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor face = box.palette().color(box.backgroundRole());
    const auto* panel = box.findChild<QWidget*>("Panel1");
    const auto* bevel = panel->findChild<QWidget*>("Bevel1");
    EXPECT_EQ(panel->backgroundRole(), box.backgroundRole());
    const QRect frame = bevel->geometry().translated(panel->pos());
    const QPoint inside[] = {frame.topLeft() - QPoint(3, 3), frame.bottomRight() + QPoint(3, 3),
                             frame.center() + QPoint(0, 30)};
    for (const QPoint& at : inside) {
        EXPECT_EQ(shown.pixelColor(at), face) << at.x() << ", " << at.y();
    }
    // The frame's light edges are its bottom and right; each must differ from the panel just outside.
    struct Edge {
        QPoint at;
        QPoint outward;
    };
    const Edge lightEdges[] = {{frame.bottomLeft() + QPoint(frame.width() / 2, 0), {0, 1}},
                               {frame.topRight() + QPoint(0, frame.height() / 2), {1, 0}}};
    for (const Edge& edge : lightEdges) {
        EXPECT_NE(shown.pixelColor(edge.at), shown.pixelColor(edge.at + edge.outward))
            << edge.at.x() << ", " << edge.at.y();
    }
}

TEST(AboutBox, closesWithEnterButNotWithEscape) {
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, StateWaitBound));

    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());

    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AboutBox, closesFromTheTitleBarAndOpensAgain) {
    TAboutBox box;
    for (int opening = 0; opening < 2; ++opening) {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, StateWaitBound));
        EXPECT_TRUE(box.close());
        EXPECT_FALSE(box.isVisible());
    }
}

} // namespace
