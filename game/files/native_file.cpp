#include "native_file.h"

#include <thread>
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

bool NativeFile::IsOpen() const {
    return handle_ != Closed();
}

// Anyone who may read the file may lock it, and may keep the lock for as long as they like; a save
// that waited for them could freeze the window for good.
std::error_code NativeFile::Lock(Deadline deadline) {
    constexpr std::chrono::milliseconds pause{20};
    for (;;) {
        bool taken = false;
        if (const std::error_code error = TryLock(taken); error || taken) {
            return error;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::make_error_code(std::errc::device_or_resource_busy);
        }
        std::this_thread::sleep_for(pause);
    }
}
