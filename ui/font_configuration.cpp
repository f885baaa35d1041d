#include "font_configuration.h"

#ifdef ZORBEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

// Where Qt finds its fonts without fontconfig, there is nothing to read ahead.
EarlyFontConfiguration::EarlyFontConfiguration() {
#ifdef ZORBEL_FONTCONFIG
    reader_ = std::thread(FcInit);
#endif
}

EarlyFontConfiguration::~EarlyFontConfiguration() {
    Wait();
}

void EarlyFontConfiguration::Wait() {
    if (reader_.joinable())
        reader_.join();
}
