#include "font_configuration.h"

#include <gtest/gtest.h>

// A reader thread still running when its owner ends would end the whole program.
TEST(EarlyFontConfiguration, endsItsReadingWhetherOrNotItWasAwaited) {
    { EarlyFontConfiguration unawaited; }
    EarlyFontConfiguration awaited;
    awaited.Wait();
    awaited.Wait();
}
