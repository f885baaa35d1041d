#include "native_directory.h"

#include <emscripten.h>

// The browser's form of the steps where a save meets others. A page works on its own copy of the
// files in memory, kept in the browser's storage (IndexedDB) behind it: the page that starts the
// game fills its folder from there. Pages of the game in other tabs share that storage and nothing
// else; no other user and no link reaches it.

namespace {

// Copies the storage into the page's folder, or the folder into the storage; 0 when that worked.
// clang-format off
EM_ASYNC_JS(int, SyncStorage, (bool fromStorage), {
    return await new Promise(done => FS.syncfs(fromStorage, error => done(error ? 1 : 0)));
});
// clang-format on

} // namespace

// One page runs one save at a time. What another tab saved since this page read the storage is
// read again, so that the merge keeps that tab's entries too.
std::error_code NativeFile::TryLock(bool& taken) {
    taken = true;
    return SyncStorage(true) == 0 ? std::error_code{} : std::make_error_code(std::errc::io_error);
}

// The page's folder knows no hard links, and no one else names files in it meanwhile.
std::error_code NativeDirectory::Publish(const NativeFile& file, const std::string& from,
                                         const std::string& to) const {
    return Has(to) ? std::make_error_code(std::errc::file_exists) : Replace(file, from, to);
}

// Storing the folder is what makes a save last past the page.
void NativeDirectory::Flush(const NativeFile&) const {
    (void)SyncStorage(false);
}
