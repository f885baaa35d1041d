#include "bounded_call.h"
#include "native_directory.h"
#include "player_group_posix.h"
#include "posix_call.h"

#include <cstdio>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The steps where a save meets the other processes and users that reach the score file's folder:
// the lock, the new name given only where nothing has it yet, the flush that makes it last, and
// whether others may move names there. A browser's page meets other tabs instead
// (native_handover_web.cpp).

using PosixCall::LastError;
using PosixCall::Repeated;

namespace {

constexpr int ReadDirectory = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

std::error_code NativeFile::TryLock(bool& taken) {
    taken = Repeated([&] { return flock(handle_, LOCK_EX | LOCK_NB); }) == 0;
    return taken || errno == EWOULDBLOCK ? std::error_code{} : LastError();
}

// A directory that another user owns, or that others may write without the sticky bit. The write
// of a group whose only member is the player is the player's own, unless an access list hides
// others' entries behind the group's permissions.
bool NativeDirectory::OthersMayMoveNames() const {
    struct stat status {};
    if (fstat(handle_, &status) != 0) {
        return true;
    }
    if (!PosixCall::IsPlayerOrAdministrator(status.st_uid)) {
        return true;
    }
    if ((status.st_mode & S_ISVTX) != 0 || (status.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    return (status.st_mode & S_IWOTH) != 0 || !PlayerGroup::IsPlayersOwn(status.st_gid) ||
           PlayerGroup::MayHaveAccessList(handle_);
}

std::error_code NativeDirectory::Publish(const NativeFile&, const std::string& from,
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
    return Has(to) ? std::make_error_code(std::errc::file_exists) : PosixCall::RenameWithin(handle_, from, to);
}

// A directory that the player may write but not read cannot be opened to flush it alone. Flushing
// a whole file system can take as long as others' unwritten data takes, so the flush has its own
// handle and, when the deadline comes first, goes on without the save.
void NativeDirectory::Flush(const NativeFile& placed, NativeFile::Deadline deadline) const {
    NativeFile opened(Repeated([&] { return openat(handle_, ".", ReadDirectory); }));
    const bool wholeFileSystem = !opened.IsOpen();
    if (wholeFileSystem) {
        opened = NativeFile(fcntl(placed.handle_, F_DUPFD_CLOEXEC, 0));
    }
    if (!opened.IsOpen()) {
        return;
    }
    const auto target = std::make_shared<NativeFile>(std::move(opened));
    CallUntil(deadline, [target, wholeFileSystem] {
        (void)Repeated([&] { return wholeFileSystem ? syncfs(target->handle_) : fsync(target->handle_); });
    });
}
