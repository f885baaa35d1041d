#pragma once

#include <optional>
#include <string>
#include <string_view>

// File names between Windows' UTF-16 and the UTF-8 that the game's code uses.
namespace WindowsName {

std::wstring Wide(std::string_view name);
// NTFS takes names that are no valid UTF-16, such as one with a lone surrogate: they have no UTF-8
// form, and no file of the game's has such a name.
std::optional<std::string> Narrow(std::wstring_view name);

} // namespace WindowsName
