#include "native_file.h"

#include <utility>

// What every platform's file does alike; the calls of each platform are in its own file.

NativeFile::NativeFile(Handle handle)
    : handle_(handle) {}

NativeFile::~NativeFile() {
    (void)Close();
}

NativeFile::NativeFile(NativeFile&& other) noexcept
    : handle_(std::exchange(other.handle_, Closed())) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        (void)Close();
        handle_ = std::exchange(other.handle_, Closed());
    }
    return *this;
}
