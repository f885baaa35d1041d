#include "status_bar.h"

#include "accessible_roles.h"
#include "qt_printers.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct Panel {
    int left;
    int width;
    Qt::Alignment alignment;
    bool lowered;
};

// The main window's bar, 632 pixels wide: the last panel takes what the others leave.
const Panel Panels[TStatusBar::PanelCount]{
    {0, 45, Qt::AlignRight, false},    {45, 50, Qt::AlignHCenter, true},  {95, 70, Qt::AlignRight, false},
    {165, 50, Qt::AlignHCenter, true}, {215, 110, Qt::AlignRight, false}, {325, 307, Qt::AlignLeft, true},
};

TEST(StatusBar, laysOutSixFixedPanelsAcrossTheBar) {
    TStatusBar bar;
    bar.setGeometry(0, 318, 632, 22);
    bar.show();
    for (int i = 0; i < TStatusBar::PanelCount; ++i) {
        const QRect geometry = bar.PanelGeometry(i);
        const auto* panel = bar.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(geometry.left(), Panels[i].left) << "panel " << i;
        EXPECT_EQ(geometry.width(), Panels[i].width) << "panel " << i;
        EXPECT_GE(geometry.top(), 0);
        EXPECT_LE(geometry.bottom(), 21);
        EXPECT_EQ(panel->geometry(), geometry);
        EXPECT_EQ(panel->alignment() & Qt::AlignHorizontal_Mask, Panels[i].alignment) << "panel " << i;
        EXPECT_EQ(panel->frameShape() == QFrame::Panel && panel->frameShadow() == QFrame::Sunken,
                  Panels[i].lowered)
            << "panel " << i;
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    }
}

// A figure's name as a screen reader reads it: where the platform relates no caption to it, the
// caption is part of it.
QString Heard(int caption, const QString& figure) {
    return TStatusBar::CaptionByRelation ? figure
                                         : QStringLiteral("Caption%1 ").arg(caption) + figure.trimmed();
}

// What a screen reader that reads a label by its text reads of a figure; empty without a text interface.
QString TextOf(QAccessibleInterface* figure) {
    QAccessibleTextInterface* text = figure->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QString();
}

// A screen reader reads each figure once, named by its caption, which it does not read again alone;
// a panel reads its spoken text where one is given, and its shown text again once it is not. The
// figure's text interface says the same without the caption.
TEST(StatusBar, readsEachFigureOnceWithItsCaption) {
    TStatusBar bar;
    ExposeAs(&bar, QAccessible::StatusBar);
    for (int caption : {0, 2, 4}) {
        bar.SetPanelText(caption, QStringLiteral("Caption%1").arg(caption));
        bar.LabelPanel(caption, caption + 1);
    }
    bar.SetPanelText(1, "0");
    bar.SetPanelText(5, " Rechte Maustaste", "Menü-Taste oder Umschalt+F10");
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_EQ(reading->childCount(), 3);
    for (int figure = 0; figure < 3; ++figure) {
        QAccessibleInterface* child = reading->child(figure);
        EXPECT_EQ(child->object()->objectName(), QStringLiteral("StatusPanel%1").arg(2 * figure + 1));
        const auto labels = child->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("Caption%1").arg(2 * figure));
    }
    EXPECT_EQ(reading->child(0)->text(QAccessible::Name), Heard(0, "0"));
    EXPECT_EQ(TextOf(reading->child(0)), QString("0"));
    EXPECT_EQ(bar.PanelText(5), " Rechte Maustaste");
    EXPECT_EQ(reading->child(2)->text(QAccessible::Name), Heard(4, "Menü-Taste oder Umschalt+F10"));
    EXPECT_EQ(TextOf(reading->child(2)), QString("Menü-Taste oder Umschalt+F10"));
    bar.SetPanelText(5, "3 Felder");
    EXPECT_EQ(reading->child(2)->text(QAccessible::Name), Heard(4, "3 Felder"));
    EXPECT_EQ(TextOf(reading->child(2)), QString("3 Felder"));
}

} // namespace
