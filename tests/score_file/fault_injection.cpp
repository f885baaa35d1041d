#include "fault_injection.h"

#include <cerrno>
#include <cstdarg>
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
};

State& Current() {
    static State state;
    return state;
}

// Records the call; the fault that strikes it, if any.
std::optional<Fault> Strike(const char* call) {
    State& state = Current();
    if (!state.armed) {
        return std::nullopt;
    }
    const int index = static_cast<int>(state.made.size());
    state.made.emplace_back(call);
    for (const Fault& fault : state.faults) {
        if (fault.call != index) {
            continue;
        }
        if (fault.before) {
            fault.before();
        }
        return fault.error != 0 || fault.short_ ? std::optional(fault) : std::nullopt;
    }
    return std::nullopt;
}

// -1 with the fault's errno when one strikes, otherwise what the real call returns.
template <typename Real> auto Pass(const char* call, Real real) -> decltype(real()) {
    if (const auto fault = Strike(call); fault && !fault->short_) {
        errno = fault->error;
        return -1;
    }
    return real();
}

} // namespace

const std::vector<std::string> Calls = {
    "openat",    "pread", "pwrite",   "fsync", "syncfs",  "renameat",   "linkat",  "fchmod",   "fchown",
    "ftruncate", "flock", "unlinkat", "close", "fstatat", "readlinkat", "readdir", "renameat2"};

Armed::Armed(std::vector<Fault> faults, bool refuseNewFiles) {
    Current() = State{true, refuseNewFiles, std::move(faults), {}};
}

Armed::~Armed() {
    Current().armed = false;
}

std::vector<std::string> Armed::Made() const {
    return Current().made;
}

} // namespace FaultInjection

using FaultInjection::Pass;

// GNU ld's --wrap sends the program's own calls of `name` to __wrap_name, and __real_name to the C
// library's.
extern "C" {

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
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return Pass("openat", [&] {
        if ((flags & O_CREAT) != 0 && FaultInjection::Current().armed &&
            FaultInjection::Current().refuseNewFiles) {
            errno = EACCES;
            return -1;
        }
        return __real_openat(directory, path, flags, mode);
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
        count = count > 1 ? count / 2 : count;
    }
    return __real_pwrite(file, buffer, count, offset);
}

int __wrap_fsync(int file) {
    return Pass("fsync", [&] { return __real_fsync(file); });
}

int __wrap_syncfs(int file) {
    return Pass("syncfs", [&] { return __real_syncfs(file); });
}

int __wrap_fstatat(int directory, const char* path, struct stat* status, int flags) {
    return Pass("fstatat", [&] { return __real_fstatat(directory, path, status, flags); });
}

ssize_t __wrap_readlinkat(int directory, const char* path, char* buffer, size_t size) {
    return Pass("readlinkat", [&] { return __real_readlinkat(directory, path, buffer, size); });
}

int __wrap_renameat2(int from_directory, const char* from, int to_directory, const char* to, unsigned flags) {
    return Pass("renameat2", [&] { return __real_renameat2(from_directory, from, to_directory, to, flags); });
}

int __wrap_renameat(int from_directory, const char* from, int to_directory, const char* to) {
    return Pass("renameat", [&] { return __real_renameat(from_directory, from, to_directory, to); });
}

int __wrap_linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
    return Pass("linkat", [&] { return __real_linkat(from_directory, from, to_directory, to, flags); });
}

int __wrap_fchmod(int file, mode_t mode) {
    return Pass("fchmod", [&] { return __real_fchmod(file, mode); });
}

int __wrap_fchown(int file, uid_t owner, gid_t group) {
    return Pass("fchown", [&] { return __real_fchown(file, owner, group); });
}

int __wrap_ftruncate(int file, off_t length) {
    return Pass("ftruncate", [&] { return __real_ftruncate(file, length); });
}

int __wrap_flock(int file, int operation) {
    return Pass("flock", [&] { return __real_flock(file, operation); });
}

int __wrap_unlinkat(int directory, const char* path, int flags) {
    return Pass("unlinkat", [&] { return __real_unlinkat(directory, path, flags); });
}

// A close that fails has closed the descriptor all the same, as on Linux.
int __wrap_close(int file) {
    const int closed = __real_close(file);
    return Pass("close", [&] { return closed; });
}

dirent* __wrap_readdir(DIR* directory) {
    if (const auto fault = FaultInjection::Strike("readdir"); fault) {
        errno = fault->error;
        return nullptr;
    }
    return __real_readdir(directory);
}

} // extern "C"
