/*
 * Compares the margins on opposite sides of a window within its screen's available area.
 */
#include "window_checks.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

void ExpectCentredOnItsScreen(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect area = window.screen()->availableGeometry();
    // A frame 301 wide in an area of 1000 leaves 349 and 350, a difference of 1.
    EXPECT_LE(std::abs(frame.left() - area.left() - (area.right() - frame.right())), 1)
        << ::testing::PrintToString(frame);
    EXPECT_LE(std::abs(frame.top() - area.top() - (area.bottom() - frame.bottom())), 1)
        << ::testing::PrintToString(frame);
}
