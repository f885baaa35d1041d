#pragma once

#include <cerrno>
#include <system_error>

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

} // namespace PosixCall
