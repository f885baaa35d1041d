#pragma once

#include <filesystem>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Every byte of the file; none when it cannot be opened.
Bytes ReadBytes(const std::filesystem::path& file);
