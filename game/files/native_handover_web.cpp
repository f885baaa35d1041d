#include "native_directory.h"
#include "posix_call.h"

#include <algorithm>
#include <chrono>

#include <emscripten.h>

// The browser's form of the steps where a save meets others. A page works on its own copy of the
// files in memory, kept in the browser's storage (IndexedDB) behind it: the page that starts the
// game fills its folder from there. Pages of the game in other tabs share that storage and nothing
// else; no other user and no link reaches it.

namespace {

// The storage answers within moments; one that does not is left to finish alone.
constexpr std::chrono::milliseconds ReadPatience{5000};

// Copies the storage into the page's folder, or the folder into the storage, waiting `patience`
// milliseconds at most; 0 when that worked, 1 when it failed, 2 when it took longer.
// clang-format off
EM_ASYNC_JS(int, SyncStorage, (bool fromStorage, double patience), {
    return await new Promise(done => {
        const late = setTimeout(() => done(2), patience);
        FS.syncfs(fromStorage, error => { clearTimeout(late); done(error ? 1 : 0); });
    });
});
// clang-format on

double MillisecondsUntil(NativeFile::Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<double>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

} // namespace

// One page runs one save at a time. What another tab saved since this page read the storage is
// read again, so that the merge keeps that tab's entries too; storage that does not answer in time
// leaves the lock untaken, and the save busy at its deadline.
std::error_code NativeFile::TryLock(bool& taken) {
    const int result = SyncStorage(true, static_cast<double>(ReadPatience.count()));
    taken = result == 0;
    return result == 1 ? std::make_error_code(std::errc::io_error) : std::error_code{};
}

bool NativeDirectory::OthersMayMoveNames() const {
    return false;
}

// The page's folder knows no hard links, and no one else names files in it meanwhile.
std::error_code NativeDirectory::Publish(const NativeFile&, const std::string& from, const std::string& to) const {
    return Has(to) ? std::make_error_code(std::errc::file_exists) : PosixCall::RenameWithin(handle_, from, to);
}

// Storing the folder is what makes a save last past the page; a store that outlasts the deadline
// goes on without the save.
void NativeDirectory::Flush(const NativeFile&, NativeFile::Deadline deadline) const {
    (void)SyncStorage(false, MillisecondsUntil(deadline));
}
