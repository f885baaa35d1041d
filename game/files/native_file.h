#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <system_error>
#include <vector>

// An open file of the platform, for the few steps that loading and saving the scores take, so
// that the order of the steps is written once for every platform. Files are opened through a
// `NativeDirectory`. Every failure comes back as an error code; interrupted calls are repeated.
class NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    using Deadline = std::chrono::steady_clock::time_point;

    bool IsOpen() const;
    // Takes the exclusive lock that every save takes; readers are not held up by it. Waits until
    // `deadline` at most, then fails with device_or_resource_busy.
    std::error_code Lock(Deadline deadline);
    // Whether the file still has a name anywhere: a file taken away from its name has one elsewhere.
    bool HasName() const;
    // The first `limit` bytes, fewer when the file is shorter. On failure `bytes` holds what was read.
    std::error_code ReadStart(std::size_t limit, std::vector<unsigned char>& bytes);
    // Makes `bytes` the whole content of the file and flushes it to disk. A failure can leave the
    // file part old, part new: the caller writes the old content back.
    std::error_code Rewrite(std::span<const unsigned char> bytes);
    // Gives this file the permission bits of `model` (never set-user-ID, set-group-ID or sticky),
    // and its owner where the process may set it.
    std::error_code TakePermissionsOf(const NativeFile& model);
    std::error_code Close();

private:
    friend class NativeDirectory;
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    explicit NativeFile(Handle handle);
    static Handle Closed();
    // One attempt at the lock; `taken` tells whether it was free.
    std::error_code TryLock(bool& taken);

    Handle handle_ = Closed();
};
