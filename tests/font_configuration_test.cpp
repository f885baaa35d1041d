#include "font_configuration.h"
#include "window_font.h"

#include <gtest/gtest.h>

// A reader thread still running when its owner ends would end the whole program.
TEST(EarlyFontConfiguration, endsItsReadingWhetherOrNotItWasAwaited) {
    { EarlyFontConfiguration unawaited; }
    EarlyFontConfiguration awaited;
    awaited.Wait();
    awaited.Wait();
}

// Every window asks for its font first thing, so a window made before the reading ends stops the
// start on every machine, not only where two readers happen to meet.
TEST(EarlyFontConfigurationDeathTest, aFontAskedForBeforeTheReadingEndedStopsTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EarlyFontConfiguration fonts;
            WindowFont();
        },
        "before the font configuration had been read");
    EarlyFontConfiguration fonts;
    fonts.Wait();
    EXPECT_FALSE(EarlyFontConfiguration::Reading());
    WindowFont();
}
