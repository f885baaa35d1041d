#include "native_directory.h"
#include "posix_call.h"

#include <array>
#include <cstdio>
#include <deque>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using PosixCall::IsPlayerOrAdministrator;
using PosixCall::LastError;
using PosixCall::Repeated;

namespace {

// A directory held only to name files in it needs no permission to read it, where the platform
// knows such a handle.
#ifdef O_PATH
constexpr int HoldDirectory = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int HoldDirectory = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
// A file opened by its name never follows a link there and never waits for a FIFO's other end.
constexpr int OpenFile = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// As many links as the kernel follows on one path.
constexpr int MaxLinks = 40;

std::error_code Refused() {
    return std::make_error_code(std::errc::permission_denied);
}

// The number of a file that was removed is soon handed to the next new one: the owner and the
// time of the last change tell a newcomer from the file looked at before.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A link in a directory where others may move names may have been planted by any of them; the
// player's own links and the administrator's are the only ones followed. A link with a second name
// may be that name, given by someone else to the player's link elsewhere.
bool IsTrusted(const struct stat& link, const NativeDirectory& directory) {
    return IsPlayerOrAdministrator(link.st_uid) && link.st_nlink == 1 && !directory.OthersMayMoveNames();
}

std::error_code StatusAt(int directory, const std::string& name, struct stat& status) {
    return Repeated([&] { return fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW); }) == 0
               ? std::error_code{}
               : LastError();
}

// The target of the link `name`, which `status` describes. The link is looked at again after
// reading, so that a link swapped in meanwhile is not read in the trusted one's place.
std::string TargetOf(int directory, const std::string& name, const struct stat& status,
                     std::error_code& error) {
    std::array<char, 4096> target;
    const ssize_t length =
        Repeated([&] { return readlinkat(directory, name.c_str(), target.data(), target.size()); });
    struct stat again {};
    if (length < 0) {
        error = LastError();
    } else if (static_cast<std::size_t>(length) == target.size()) {
        error = std::make_error_code(std::errc::filename_too_long);
    } else if (!(error = StatusAt(directory, name, again)) && !SameFile(again, status)) {
        error = Refused();
    }
    return error ? std::string() : std::string(target.data(), static_cast<std::size_t>(length));
}

// The steps of `path`, without the empty ones and ".", in front of those still to take.
void PutInFront(const fs::path& path, std::deque<std::string>& steps) {
    std::deque<std::string> own;
    for (const fs::path& step : path.relative_path()) {
        if (!step.empty() && step != ".") {
            own.push_back(step.string());
        }
    }
    steps.insert(steps.begin(), own.begin(), own.end());
}

} // namespace

NativeDirectory::NativeDirectory(int handle)
    : handle_(handle) {}

NativeDirectory::~NativeDirectory() {
    if (IsOpen()) {
        (void)PosixCall::Close(handle_);
    }
}

NativeDirectory::NativeDirectory(NativeDirectory&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

NativeDirectory& NativeDirectory::operator=(NativeDirectory&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) {
            (void)PosixCall::Close(handle_);
        }
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

bool NativeDirectory::IsOpen() const {
    return handle_ != -1;
}

// Walks the path a step at a time from a held directory, looking at each link before it is
// followed; every directory is opened without following a link, so a link swapped in after the
// look makes the step fail instead of leading elsewhere.
NativeDirectory NativeDirectory::Of(const fs::path& file, std::string& name, std::error_code& error) {
    NativeDirectory directory;
    auto enter = [&](int at, const char* step) {
        const int next = Repeated([&] { return openat(at, step, HoldDirectory); });
        error = next == -1 ? LastError() : std::error_code{};
        directory = NativeDirectory(next);
    };
    enter(AT_FDCWD, file.is_absolute() ? "/" : ".");
    std::deque<std::string> steps;
    PutInFront(file, steps);
    for (int links = 0; !error && !steps.empty();) {
        const std::string step = steps.front();
        steps.pop_front();
        struct stat status {};
        const std::error_code missing = StatusAt(directory.handle_, step, status);
        if (!missing && S_ISLNK(status.st_mode)) {
            if (++links > MaxLinks) {
                error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            } else if (!IsTrusted(status, directory)) {
                error = Refused();
            } else if (const fs::path target = TargetOf(directory.handle_, step, status, error); !error) {
                PutInFront(target, steps);
                if (target.is_absolute()) {
                    enter(AT_FDCWD, "/");
                }
            }
        } else if (steps.empty()) {
            name = step;
            return directory;
        } else if (missing) {
            error = missing;
        } else {
            enter(directory.handle_, step.c_str());
        }
    }
    if (!error) {
        error = std::make_error_code(std::errc::is_a_directory); // the path ends in no file name
    }
    return {};
}

NativeFile NativeDirectory::OpenRegular(const std::string& name, int access, struct stat& status,
                                        std::error_code& error) const {
    NativeFile opened(Repeated([&] { return openat(handle_, name.c_str(), access | OpenFile); }));
    if (!opened.IsOpen() || fstat(opened.handle_, &status) != 0) {
        error = errno == ELOOP ? Refused() : LastError();
        return {};
    }
    error = S_ISREG(status.st_mode) ? std::error_code{} : Refused();
    return error ? NativeFile() : std::move(opened);
}

NativeFile NativeDirectory::OpenForReading(const std::string& name, std::error_code& error) const {
    struct stat status {};
    return OpenRegular(name, O_RDONLY, status, error);
}

NativeFile NativeDirectory::OpenForWriting(const std::string& name, std::error_code& error) const {
    // A device is not even opened: opening alone can make one act.
    struct stat status {};
    if ((error = StatusAt(handle_, name, status))) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        error = Refused();
        return {};
    }
    NativeFile opened = OpenRegular(name, O_RDWR, status, error);
    // The read-only mark is the owner's write bit: root could write the file all the same.
    if (!error && (status.st_mode & S_IWUSR) == 0) {
        error = Refused();
        return {};
    }
    return opened;
}

NativeFile NativeDirectory::CreateNew(const std::string& name, Visibility visibility,
                                      std::error_code& error) const {
    const mode_t mode = visibility == Visibility::Private ? 0600 : 0666;
    NativeFile created(Repeated([&] {
        return openat(handle_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    }));
    error = created.IsOpen() ? std::error_code{} : LastError();
    return created;
}

bool NativeDirectory::Has(const std::string& name) const {
    struct stat status {};
    return !StatusAt(handle_, name, status);
}

bool NativeDirectory::Holds(const std::string& name, const NativeFile& file) const {
    struct stat named {};
    struct stat held {};
    return !StatusAt(handle_, name, named) && fstat(file.handle_, &held) == 0 && SameFile(named, held);
}

bool NativeDirectory::IsOwnFile(const std::string& name) const {
    struct stat status {};
    return !StatusAt(handle_, name, status) && S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

// In a directory that another user owns, or that others may write without the sticky bit, any of
// them may have renamed another file of the player's to the score file's name.
bool NativeDirectory::MayRewriteInPlace(const std::string& name, const NativeFile& file) const {
    struct stat status {};
    return fstat(file.handle_, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
           status.st_uid == geteuid() && Holds(name, file) && !OthersMayMoveNames();
}

unsigned NativeDirectory::PlayerNumber() {
    return geteuid();
}

std::error_code NativeDirectory::Replace(const NativeFile&, const std::string& from, const std::string& to,
                                         NativeFile&) const {
    return PosixCall::RenameWithin(handle_, from, to);
}

std::error_code NativeDirectory::Remove(const std::string& name) const {
    return Repeated([&] { return unlinkat(handle_, name.c_str(), 0); }) == 0 ? std::error_code{}
                                                                             : LastError();
}
