#pragma once

#include <atomic>
#include <thread>

// The font configuration and the font caches are read on first use, the longest single step of
// the start. Begun before the application connects to the display, the reading runs on another
// core meanwhile. Wait() before the first font is asked for: a second reader would not wait for
// this one but read everything again.
class EarlyFontConfiguration {
public:
    EarlyFontConfiguration();
    ~EarlyFontConfiguration();
    EarlyFontConfiguration(const EarlyFontConfiguration&) = delete;
    EarlyFontConfiguration& operator=(const EarlyFontConfiguration&) = delete;

    void Wait();
    // From the construction until Wait() returns: nothing may ask for a font meanwhile.
    static bool Reading();

private:
    static std::atomic<int> readers_;
    std::thread reader_;
    bool reading_ = true;
};
