#include "native_directory.h"
#include "posix_call.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The steps where a save meets the other processes that use the score file: the lock, the new name
// given only where nothing has it yet, and the flush that makes it last. A browser's page meets
// other tabs instead (native_handover_web.cpp).

using PosixCall::LastError;
using PosixCall::Repeated;

namespace {

constexpr int ReadDirectory = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

std::error_code NativeFile::TryLock(bool& taken) {
    taken = Repeated([&] { return flock(handle_, LOCK_EX | LOCK_NB); }) == 0;
    return taken || errno == EWOULDBLOCK ? std::error_code{} : LastError();
}

std::error_code NativeDirectory::Publish(const NativeFile& file, const std::string& from,
                                         const std::string& to) const {
#ifdef RENAME_NOREPLACE
    // A rename that never replaces a file that another save put there meanwhile, and that leaves
    // no second name behind, as a hard link does when its first name cannot be removed.
    if (Repeated([&] { return renameat2(handle_, from.c_str(), handle_, to.c_str(), RENAME_NOREPLACE); }) ==
        0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return LastError();
    }
#endif
    // Where the file system knows no such rename, a hard link never replaces a file either.
    if (Repeated([&] { return linkat(handle_, from.c_str(), handle_, to.c_str(), 0); }) == 0) {
        (void)Remove(from);
        return {};
    }
    // Without hard links (a FAT memory stick, say) a rename after a look is the next best thing.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
        return LastError();
    }
    return Has(to) ? std::make_error_code(std::errc::file_exists) : Replace(file, from, to);
}

// A directory that the player may write but not read cannot be opened to flush it alone.
void NativeDirectory::Flush(const NativeFile& placed) const {
    const int readable = Repeated([&] { return openat(handle_, ".", ReadDirectory); });
    if (readable == -1) {
        (void)Repeated([&] { return syncfs(placed.handle_); });
        return;
    }
    (void)Repeated([&] { return fsync(readable); });
    (void)PosixCall::Close(readable);
}
