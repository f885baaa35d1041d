#pragma once

#include <system_error>

// Windows' error numbers in the portable codes that the rest of the game tells apart.
namespace WindowsError {

// Any error the game does not tell apart keeps its number.
std::error_code Translated(unsigned long error);
std::error_code Last();

} // namespace WindowsError
