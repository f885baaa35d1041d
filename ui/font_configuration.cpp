#include "font_configuration.h"

#ifdef ZORBEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <utility>

std::atomic<int> EarlyFontConfiguration::readers_ = 0;

// Where Qt finds its fonts without fontconfig, there is nothing to read ahead; the rule still holds
// there, so that a start that breaks it fails on every platform.
EarlyFontConfiguration::EarlyFontConfiguration() {
    ++readers_;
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
    if (std::exchange(reading_, false)) {
        --readers_;
    }
}

bool EarlyFontConfiguration::Reading() {
    return readers_ > 0;
}
