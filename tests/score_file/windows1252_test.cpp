/*
 * Checks the conversion between UTF-8 and Windows-1252 in both directions. Hand-picked strings
 * show what is converted and what turns into a question mark, and a round trip covers all 256 byte
 * values. Where iconv is available, the decoding is also compared byte by byte with the system's
 * CP1252 table.
 */
#include "windows1252.h"

#include <gtest/gtest.h>

#include <optional>

TEST(Windows1252, convertsWhatItCanHoldAndMarksTheRest) {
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
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(one)), one) << byte;
    }
    EXPECT_EQ(Windows1252ToUtf8("\x80\xE4"), "€ä");
}

#if __has_include(<iconv.h>)
#include <iconv.h>

#include <cerrno>
#include <memory>

namespace {

// The C library's own code page, written by other hands than ours; nullopt where it leaves a byte
// undefined.
std::optional<std::string> SystemWindows1252ToUtf8(char byte) {
    const std::unique_ptr<void, int (*)(iconv_t)> converter(iconv_open("UTF-8", "CP1252"), iconv_close);
    EXPECT_NE(converter.get(), reinterpret_cast<iconv_t>(-1)) << "no CP1252 in iconv";
    char out[8];
    char* in = &byte;
    char* at = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(converter.get(), &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // iconv has moved `at` past what it wrote, so the distance from `out` is the length: three
    // bytes for the euro sign.
    return std::string(out, at);
}

} // namespace

TEST(Windows1252, agreesWithTheSystemsCodePageAndKeepsItsGapsAsControls) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::optional<std::string> expected = SystemWindows1252ToUtf8(one[0]);
        // Only used where iconv refuses the byte, as for 0x81, which is then expected as C2 81.
        const std::string control = std::string("\xC2", 1) + one; // U+0080 + (byte - 0x80)
        EXPECT_EQ(Windows1252ToUtf8(one), expected.value_or(control)) << byte;
    }
}
#endif
