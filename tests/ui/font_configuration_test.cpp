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

// Qt hands a fatal message to the debugger on Windows, not to standard error.
#ifdef _WIN32
constexpr const char* StopMessage = "";
#else
constexpr const char* StopMessage = "before the font configuration had been read";
#endif

// Every window asks for its font first thing, so a window made before the reading ends stops the
// start on every machine, not only where two readers happen to meet.
TEST(EarlyFontConfigurationDeathTest, aFontAskedForBeforeTheReadingEndedStopsTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EarlyFontConfiguration fonts;
            WindowFont();
        },
        StopMessage);
    EarlyFontConfiguration fonts;
    fonts.Wait();
    EXPECT_FALSE(EarlyFontConfiguration::Reading());
    WindowFont();
}
