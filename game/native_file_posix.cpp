#include "native_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Flushes the directory entry of a rename or a new link, so that it survives a power cut as well.
std::error_code SyncDirectoryOf(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path().empty() ? "." : file.parent_path();
    const int directory = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory == -1) {
        return LastError();
    }
    // Some file systems cannot flush a directory and say so; there is nothing more to be done.
    const bool synced = fsync(directory) == 0 || errno == EINVAL;
    const std::error_code error = synced ? std::error_code{} : LastError();
    close(directory);
    return error;
}

} // namespace

NativeFile::Handle NativeFile::Closed() {
    return -1;
}

NativeFile NativeFile::OpenForWriting(const std::filesystem::path& file, std::error_code& error) {
    NativeFile opened(open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!opened.IsOpen() || fstat(opened.handle_, &status) != 0) {
        error = LastError();
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return {};
    }
    // The read-only mark is the owner's write bit: root could write the file all the same.
    if ((status.st_mode & S_IWUSR) == 0) {
        error = std::make_error_code(std::errc::permission_denied);
        return {};
    }
    error.clear();
    return opened;
}

NativeFile NativeFile::CreateNew(const std::filesystem::path& file, std::error_code& error) {
    NativeFile created(open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    error = created.IsOpen() ? std::error_code{} : LastError();
    return created;
}

bool NativeFile::IsOpen() const {
    return handle_ != Closed();
}

std::error_code NativeFile::Lock() {
    while (flock(handle_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

bool NativeFile::IsAt(const std::filesystem::path& file) const {
    struct stat named {};
    struct stat held {};
    return lstat(file.c_str(), &named) == 0 && fstat(handle_, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

std::error_code NativeFile::ReadStart(std::size_t limit, std::vector<unsigned char>& bytes) {
    bytes.assign(limit, 0);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t count = pread(handle_, bytes.data() + done, limit - done, static_cast<off_t>(done));
        if (count == 0) {
            break;
        }
        if (count < 0 && errno != EINTR) {
            return LastError();
        }
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    bytes.resize(done);
    return {};
}

std::error_code NativeFile::Rewrite(std::span<const unsigned char> bytes) {
    ssize_t written = -1;
    do {
        written = pwrite(handle_, bytes.data(), bytes.size(), 0);
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        return LastError();
    }
    if (static_cast<std::size_t>(written) != bytes.size()) {
        return std::make_error_code(std::errc::no_space_on_device);
    }
    if (ftruncate(handle_, static_cast<off_t>(bytes.size())) != 0 || fsync(handle_) != 0) {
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
    // be refused, and then the file stays the saving user's. The mode comes last, because a
    // change of owner clears the set-user-ID bits.
    if (fchown(handle_, status.st_uid, status.st_gid) != 0) {
        // A refused group leaves the file in the saving user's group, which is nothing to report.
        [[maybe_unused]] const int refused = fchown(handle_, static_cast<uid_t>(-1), status.st_gid);
    }
    if (fchmod(handle_, status.st_mode & 07777) != 0) {
        return LastError();
    }
    return {};
}

std::error_code NativeFile::Close() {
    if (!IsOpen()) {
        return {};
    }
    const bool closed = close(std::exchange(handle_, Closed())) == 0;
    return closed ? std::error_code{} : LastError();
}

std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        return LastError();
    }
    return SyncDirectoryOf(to);
}

std::error_code PublishDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A hard link, unlike a rename, never replaces a file that another save put there meanwhile.
    if (link(from.c_str(), to.c_str()) == 0) {
        (void)unlink(from.c_str());
        return SyncDirectoryOf(to);
    }
    // Without hard links (a FAT memory stick, say) a rename after a look is the next best thing.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
        return LastError();
    }
    struct stat existing {};
    if (lstat(to.c_str(), &existing) == 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    return ReplaceDurably(from, to);
}
