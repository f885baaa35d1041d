#include "status_bar.h"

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

} // namespace
