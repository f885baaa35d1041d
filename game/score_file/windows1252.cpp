/*
 * Converts text between UTF-8 and Windows-1252, by way of a single code point at each step.
 * Towards Windows-1252, a sequence is decoded and its code point looked up as a byte; towards
 * UTF-8, each byte becomes a code point and is then encoded. Both directions share one table for
 * the bytes 0x80 to 0x9F, so they stay inverse to each other.
 */
#include "windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ToCodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t{byte};
}

// The table is searched first: U+20AC stands at index 0 and gives 0x80. U+0080 is not in it and
// fails the range test too, so it has no byte.
std::optional<unsigned char> ToByte(char32_t codePoint) {
    const auto found = std::find(HighControls.begin(), HighControls.end(), codePoint);
    if (found != HighControls.end()) {
        return static_cast<unsigned char>(0x80 + (found - HighControls.begin()));
    }
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    return std::nullopt;
}

// Decodes one well-formed UTF-8 sequence at the start of `text` and reports its length;
// nullopt for a malformed, overlong or surrogate sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& length) {
    // `text` must not be empty, as its first byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[0]);
    char32_t codePoint = lead;
    // The smallest code point that needs this many bytes; a smaller result is overlong, as C0 80
    // is, which decodes to 0.
    char32_t minimum = 0;
    if (lead < 0x80) {
        length = 1;
        return codePoint;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return std::nullopt;
    }
    return codePoint;
}

// Has no four-byte form, so `codePoint` must lie below 0x10000.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string bytes;
    while (!utf8.empty()) {
        std::size_t length = 1;
        const std::optional<char32_t> codePoint = DecodeUtf8(utf8, length);
        const std::optional<unsigned char> byte = codePoint ? ToByte(*codePoint) : std::nullopt;
        bytes += byte ? static_cast<char>(*byte) : '?';
        // After a failure `length` may already hold the length that the lead byte announced, so
        // just one byte is skipped; decoding resumes at the next, and a valid character after a
        // broken lead byte survives.
        utf8.remove_prefix(codePoint ? length : 1);
    }
    return bytes;
}

// Every Windows-1252 character lies in the Basic Multilingual Plane: three UTF-8 bytes at most.
std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string utf8;
    for (const char byte : bytes) {
        AppendUtf8(utf8, ToCodePoint(static_cast<unsigned char>(byte)));
    }
    return utf8;
}
