/*
 * Asks Qt which installed font it really picks for the window font, so that a silent fallback to
 * another family fails.
 */
#include "window_font.h"

#include <QFontInfo>

#include <gtest/gtest.h>

TEST(WindowFont, resolvesToAnInstalledFamilyAtTheGivenPixelSize) {
    for (const auto& [pixelSize, bold] : {std::pair{11, false}, std::pair{16, true}}) {
        const QFontInfo font(WindowFont(pixelSize, bold));
        EXPECT_TRUE(font.exactMatch()) << font.family().toStdString();
        EXPECT_EQ(font.pixelSize(), pixelSize);
        EXPECT_EQ(font.bold(), bold);
    }
}
