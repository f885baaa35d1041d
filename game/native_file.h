#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

// The few operations on the platform's files that saving the scores needs, so that the order of
// the steps is written once for every platform. Every failure comes back as an error code.
class NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Opens an existing regular file for reading and writing without following a link. A file
    // without its owner's write permission fails as access denied, even for an administrator.
    static NativeFile OpenForWriting(const std::filesystem::path& file, std::error_code& error);
    // Creates a file that did not exist; any file, directory or link of that name makes it fail.
    static NativeFile CreateNew(const std::filesystem::path& file, std::error_code& error);

    bool IsOpen() const;
    // Waits for the exclusive lock that every save takes; readers are not held up by it.
    std::error_code Lock();
    // Whether `file` names this very file now, rather than one renamed into its place.
    bool IsAt(const std::filesystem::path& file) const;
    // The first `limit` bytes, fewer when the file is shorter.
    std::error_code ReadStart(std::size_t limit, std::vector<unsigned char>& bytes);
    // Makes `bytes` the whole content of the file, in one write, and flushes it to disk.
    std::error_code Rewrite(std::span<const unsigned char> bytes);
    // Gives this file the permission bits, and the owner where the process may set it, of `model`.
    std::error_code TakePermissionsOf(const NativeFile& model);
    std::error_code Close();

private:
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    explicit NativeFile(Handle handle);
    static Handle Closed();

    Handle handle_ = Closed();
};

// Renames `from` over the existing `to` in one step and makes the rename itself survive a power cut.
// device_or_resource_busy when the platform cannot rename over `to` while it is open.
std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to` only while no file of that name exists; file_exists otherwise.
std::error_code PublishDurably(const std::filesystem::path& from, const std::filesystem::path& to);
