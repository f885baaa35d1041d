/*
 * Checks the conversion between UTF-8 and Windows-1252: chosen strings into bytes, then all 256
 * byte values to UTF-8 and back.
 */
#include "windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, convertsWhatItCanHoldAndMarksTheRest) {
    // A valid character without a byte becomes one '?', so the four-byte emoji gives one;
    // malformed input gives one per byte, three for the surrogate.
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Hans", "Hans"},
        {"äöüß ÄÖÜ", "\xE4\xF6\xFC\xDF \xC4\xD6\xDC"},
        {"€ – „Zitat“ ™", "\x80 \x96 \x84Zitat\x93 \x99"},
        {"Łódź", "?\xF3"
                 "d?"},
        {"🙂", "?"},
        {std::string("a\xFF"
                     "b\xC3",
                     4),
         "a?b?"},                                // stray and truncated bytes
        {std::string("\xC0\xAF", 2), "??"},      // an overlong '/'
        {std::string("\xED\xA0\x80", 3), "???"}, // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(Windows1252, everyByteComesBackFromItsUtf8) {
    // The bytes that Windows-1252 leaves unassigned must survive the round trip too.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(one)), one) << byte;
    }
    EXPECT_EQ(Windows1252ToUtf8("\x80\xE4"), "€ä");
}
