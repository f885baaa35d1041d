/*
 * Stands between the program's file calls and the C library, so that a test can make a chosen call
 * fail, run a hook before it or shorten a write, and then read which calls were made and what they
 * changed. Creating an Armed resets the shared state and starts recording; destroying it stops
 * both faults and recording. A wrapper normally asks Strike for a fault, makes the real call, and
 * hands a successful result to Noted. The state is one per process, so only one Armed can be in
 * use at a time.
 */
#include "fault_injection.h"

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FaultInjection {
namespace {

struct State {
    bool armed = false;
    bool refuseNewFiles = false;
    std::vector<Fault> faults;
    std::vector<std::string> made;
    std::vector<Effect> effects;
};

// Built on first use, so a wrapped call made during static initialisation finds it ready. It takes
// no lock itself.
State& Current() {
    static State state;
    return state;
}

// A save may flush in a thread of its own.
std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

// Records the call; the fault that strikes it, if any. What happens before the call happens
// outside the guard, so that it may wait for the other thread.
std::optional<Fault> Strike(const char* call) {
    std::optional<Fault> struck;
    {
        const std::lock_guard lock(Guard());
        State& state = Current();
        if (!state.armed) {
            return std::nullopt;
        }
        // A fault's number counts recorded calls of every name, from 0 at arming: after an openat
        // and a pwrite, the next call is 2 whatever it is.
        const int index = static_cast<int>(state.made.size());
        state.made.emplace_back(call);
        for (const Fault& fault : state.faults) {
            if (fault.call == index) {
                // Copied, because the hook runs after the guard is released. If two faults name
                // the same call, the first in the list wins.
                struck = fault;
                break;
            }
        }
    }
    // The mutex is not recursive, so a hook that itself makes a wrapped call would lock up if the
    // guard were still held.
    if (struck && struck->before) {
        struck->before();
    }
    // A fault with neither an error nor short_ is only a hook: it has run by now, and the call
    // goes ahead as usual.
    return struck && (struck->error != 0 || struck->short_) ? struck : std::nullopt;
}

// Passes `result` on, noting the effect that `describe` gives when the call succeeded.
template <typename Result, typename Describe> Result Noted(Result result, Describe describe) {
    if (result >= 0) {
        const std::lock_guard lock(Guard());
        if (Current().armed) {
            // The guard is held while describe runs, so describe must not make a wrapped call. The
            // fstat used by FileOf and Flushed is not wrapped.
            Current().effects.push_back(describe());
        }
    }
    return result;
}

// The inode number identifies a file across different descriptors; 0 stands for a failed fstat.
std::uint64_t FileOf(int handle) {
    struct stat status {};
    return fstat(handle, &status) == 0 ? status.st_ino : 0;
}

Effect Flushed(int handle) {
    struct stat status {};
    if (fstat(handle, &status) == 0 && S_ISDIR(status.st_mode)) {
        return {Effect::Kind::FlushDirectory};
    }
    return {Effect::Kind::FlushFile, FileOf(handle)};
}

// -1 with the fault's errno when one strikes, otherwise what the real call returns.
template <typename Real> auto Pass(const char* call, Real real) -> decltype(real()) {
    // A short_ fault has no effect here and the real call goes ahead; only the pwrite wrapper can
    // shorten its work.
    if (const auto fault = Strike(call); fault && !fault->short_) {
        errno = fault->error;
        return -1;
    }
    return real();
}

} // namespace

// These are the names that the wrappers pass to Strike, so a wrapper added or renamed below has to
// be matched here.
const std::vector<std::string> Calls = {
    "openat",    "pread", "pwrite",   "fsync", "syncfs",  "renameat",   "linkat",  "fchmod",   "fchown",
    "ftruncate", "flock", "unlinkat", "close", "fstatat", "readlinkat", "readdir", "renameat2"};

Armed::Armed(std::vector<Fault> faults, bool refuseNewFiles) {
    const std::lock_guard lock(Guard());
    // Replacing the whole state empties both records, which makes the next call number 0 again.
    Current() = State{true, refuseNewFiles, std::move(faults), {}, {}};
}

Armed::~Armed() {
    const std::lock_guard lock(Guard());
    Current().armed = false;
}

// Returns a copy taken under the guard, as another thread may still be adding calls.
std::vector<std::string> Armed::Made() const {
    const std::lock_guard lock(Guard());
    return Current().made;
}

std::vector<Effect> Armed::Effects() const {
    const std::lock_guard lock(Guard());
    return Current().effects;
}

} // namespace FaultInjection

using FaultInjection::Effect;
using FaultInjection::FileOf;
using FaultInjection::Noted;
using FaultInjection::Pass;
using Kind = FaultInjection::Effect::Kind;

// GNU ld's --wrap sends the program's own calls of `name` to __wrap_name, and __real_name to the C
// library's.
extern "C" {

// Each __real_ name resolves only if the link command wraps that function, so a new pair here also
// needs its own --wrap option.
int __real_openat(int directory, const char* path, int flags, ...);
ssize_t __real_pread(int file, void* buffer, size_t count, off_t offset);
ssize_t __real_pwrite(int file, const void* buffer, size_t count, off_t offset);
int __real_fsync(int file);
int __real_renameat(int from_directory, const char* from, int to_directory, const char* to);
int __real_renameat2(int from_directory, const char* from, int to_directory, const char* to, unsigned flags);
int __real_linkat(int from_directory, const char* from, int to_directory, const char* to, int flags);
int __real_fchmod(int file, mode_t mode);
int __real_fchown(int file, uid_t owner, gid_t group);
int __real_ftruncate(int file, off_t length);
int __real_flock(int file, int operation);
int __real_unlinkat(int directory, const char* path, int flags);
int __real_close(int file);
int __real_syncfs(int file);
int __real_fstatat(int directory, const char* path, struct stat* status, int flags);
ssize_t __real_readlinkat(int directory, const char* path, char* buffer, size_t size);
dirent* __real_readdir(DIR* directory);

int __wrap_openat(int directory, const char* path, int flags, ...) {
    mode_t mode = 0;
    // The mode is read only with O_CREAT, because fetching a variadic argument that the caller did
    // not pass is undefined.
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return Pass("openat", [&] {
        // The refusal goes by the flag alone, so it also hits a file that already exists. The call
        // has been recorded by then and keeps its number.
        if ((flags & O_CREAT) != 0 && FaultInjection::Current().armed &&
            FaultInjection::Current().refuseNewFiles) {
            errno = EACCES;
            return -1;
        }
        const int opened = __real_openat(directory, path, flags, mode);
        return (flags & O_CREAT) == 0 ? opened : Noted(opened, [&] {
            return Effect{Kind::Create, FileOf(opened), path};
        });
    });
}

ssize_t __wrap_pread(int file, void* buffer, size_t count, off_t offset) {
    return Pass("pread", [&] { return __real_pread(file, buffer, count, offset); });
}

ssize_t __wrap_pwrite(int file, const void* buffer, size_t count, off_t offset) {
    if (const auto fault = FaultInjection::Strike("pwrite"); fault) {
        if (!fault->short_) {
            errno = fault->error;
            return -1;
        }
        // Half of 100 bytes is 50, but a single byte stays 1, since halving it would give a write
        // of nothing.
        count = count > 1 ? count / 2 : count;
    }
    const ssize_t written = __real_pwrite(file, buffer, count, offset);
    return Noted(written, [&] {
        const auto* start = static_cast<const unsigned char*>(buffer);
        return Effect{.kind = Kind::Write,
                      .file = FileOf(file),
                      .offset = static_cast<std::size_t>(offset),
                      .bytes = {start, start + written}};
    });
}

int __wrap_fsync(int file) {
    // Noted sits inside Pass, so a flush struck by an error appears among the calls made but not
    // among the effects.
    return Pass("fsync",
                [&] { return Noted(__real_fsync(file), [&] { return FaultInjection::Flushed(file); }); });
}

int __wrap_syncfs(int file) {
    return Pass("syncfs", [&] { return Noted(__real_syncfs(file), [] { return Effect{Kind::FlushAll}; }); });
}

int __wrap_fstatat(int directory, const char* path, struct stat* status, int flags) {
    return Pass("fstatat", [&] { return __real_fstatat(directory, path, status, flags); });
}

ssize_t __wrap_readlinkat(int directory, const char* path, char* buffer, size_t size) {
    return Pass("readlinkat", [&] { return __real_readlinkat(directory, path, buffer, size); });
}

int __wrap_renameat2(int from_directory, const char* from, int to_directory, const char* to, unsigned flags) {
    return Pass("renameat2", [&] {
        // The effect keeps both names as passed, without the directories they are relative to.
        return Noted(__real_renameat2(from_directory, from, to_directory, to, flags),
                     [&] { return Effect{.kind = Kind::Rename, .name = from, .to = to}; });
    });
}

int __wrap_renameat(int from_directory, const char* from, int to_directory, const char* to) {
    return Pass("renameat", [&] {
        return Noted(__real_renameat(from_directory, from, to_directory, to),
                     [&] { return Effect{.kind = Kind::Rename, .name = from, .to = to}; });
    });
}

int __wrap_linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
    return Pass("linkat", [&] {
        return Noted(__real_linkat(from_directory, from, to_directory, to, flags),
                     [&] { return Effect{.kind = Kind::Link, .name = from, .to = to}; });
    });
}

int __wrap_fchmod(int file, mode_t mode) {
    return Pass("fchmod", [&] { return __real_fchmod(file, mode); });
}

int __wrap_fchown(int file, uid_t owner, gid_t group) {
    return Pass("fchown", [&] { return __real_fchown(file, owner, group); });
}

int __wrap_ftruncate(int file, off_t length) {
    return Pass("ftruncate", [&] {
        return Noted(__real_ftruncate(file, length), [&] {
            // For a truncation, offset carries the file's new length.
            return Effect{
                .kind = Kind::Truncate, .file = FileOf(file), .offset = static_cast<std::size_t>(length)};
        });
    });
}

int __wrap_flock(int file, int operation) {
    return Pass("flock", [&] { return __real_flock(file, operation); });
}

int __wrap_unlinkat(int directory, const char* path, int flags) {
    return Pass("unlinkat", [&] {
        return Noted(__real_unlinkat(directory, path, flags),
                     [&] { return Effect{.kind = Kind::Unlink, .name = path}; });
    });
}

// A close that fails has closed the descriptor all the same, as on Linux.
int __wrap_close(int file) {
    // Closing before Strike means an injected error does not leak the descriptor; it also means
    // that a hook runs after the close.
    const int closed = __real_close(file);
    return Pass("close", [&] { return closed; });
}

dirent* __wrap_readdir(DIR* directory) {
    // Null means both the end of the directory and a failure, and only errno tells them apart, so
    // it has to be set here.
    if (const auto fault = FaultInjection::Strike("readdir"); fault) {
        errno = fault->error;
        return nullptr;
    }
    return __real_readdir(directory);
}

} // extern "C"
