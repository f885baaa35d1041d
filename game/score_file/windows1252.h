#pragma once

#include <string>
#include <string_view>

// Player names are kept and stored in Windows-1252, one byte a character.

// A code point that Windows-1252 cannot hold, and every malformed UTF-8 byte, becomes '?'.
std::string Utf8ToWindows1252(std::string_view utf8);

// The five bytes that Windows-1252 leaves undefined map to the C1 controls of the same number,
// so that any stored name converts back to the same bytes.
std::string Windows1252ToUtf8(std::string_view bytes);
