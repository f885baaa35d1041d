/*
 * Reads a whole file through stream buffer iterators, which skip no whitespace.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>

Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
