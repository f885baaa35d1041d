#include "native_file.h"
#include "posix_call.h"

#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using PosixCall::LastError;
using PosixCall::Repeated;

namespace PosixCall {

std::error_code Close(int handle) {
    return close(handle) == 0 || errno == EINTR ? std::error_code{} : LastError();
}

std::error_code RenameWithin(int directory, const std::string& from, const std::string& to) {
    return Repeated([&] { return renameat(directory, from.c_str(), directory, to.c_str()); }) == 0
               ? std::error_code{}
               : LastError();
}

} // namespace PosixCall

namespace {

// Writes all of `bytes` from the start of the file, going on after a write that took only part of them.
std::error_code WriteAll(int handle, std::span<const unsigned char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = Repeated([&] {
            return pwrite(handle, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        });
        if (count < 0) {
            return LastError();
        }
        if (count == 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        done += static_cast<std::size_t>(count);
    }
    return {};
}

} // namespace

NativeFile::Handle NativeFile::Closed() {
    return -1;
}

bool NativeFile::HasName() const {
    struct stat status {};
    return fstat(handle_, &status) == 0 && status.st_nlink > 0;
}

std::error_code NativeFile::ReadStart(std::size_t limit, std::vector<unsigned char>& bytes) {
    bytes.assign(limit, 0);
    std::size_t done = 0;
    std::error_code error;
    while (done < limit) {
        const ssize_t count = Repeated(
            [&] { return pread(handle_, bytes.data() + done, limit - done, static_cast<off_t>(done)); });
        if (count <= 0) {
            error = count < 0 ? LastError() : std::error_code{};
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    bytes.resize(done);
    return error;
}

std::error_code NativeFile::Rewrite(std::span<const unsigned char> bytes) {
    if (const std::error_code error = WriteAll(handle_, bytes)) {
        return error;
    }
    if (Repeated([&] { return ftruncate(handle_, static_cast<off_t>(bytes.size())); }) != 0 ||
        Repeated([&] { return fsync(handle_); }) != 0) {
        return LastError();
    }
    return {};
}

std::error_code NativeFile::TakePermissionsOf(const NativeFile& model) {
    struct stat status {};
    if (fstat(model.handle_, &status) != 0) {
        return LastError();
    }
    // Only root may give a file away; anyone may pass it to one of their own groups. Either may
    // be refused, and then the file stays the saving user's.
    if (Repeated([&] { return fchown(handle_, status.st_uid, status.st_gid); }) != 0) {
        (void)Repeated([&] { return fchown(handle_, static_cast<uid_t>(-1), status.st_gid); });
    }
    // A score file has no business running as anyone: set-user-ID, set-group-ID and sticky go.
    if (Repeated([&] { return fchmod(handle_, status.st_mode & 0777); }) != 0) {
        return LastError();
    }
    return {};
}

std::error_code NativeFile::Close() {
    return IsOpen() ? PosixCall::Close(std::exchange(handle_, Closed())) : std::error_code{};
}
