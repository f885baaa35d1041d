#pragma once

#include <cerrno>
#include <string>
#include <system_error>

#include <sys/types.h>
#include <unistd.h>

// The calls of the POSIX file layer: every one that a signal can interrupt is simply made again.
namespace PosixCall {

template <typename Call> auto Repeated(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) {
        result = call();
    }
    return result;
}

inline std::error_code LastError() {
    return {errno, std::generic_category()};
}

// close() is never repeated: after EINTR the descriptor is gone on Linux, and repeating it could
// close one that another thread opened meanwhile.
std::error_code Close(int handle);

// Renames `from` to `to` in the open directory `directory`, replacing whatever `to` names.
std::error_code RenameWithin(int directory, const std::string& from, const std::string& to);

// The owners whose files and links the player may trust.
inline bool IsPlayerOrAdministrator(uid_t owner) {
    return owner == geteuid() || owner == 0;
}

} // namespace PosixCall
