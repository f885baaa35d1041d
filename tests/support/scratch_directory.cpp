#include "scratch_directory.h"

#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// A name no other test, run or build tree uses at the same time: creating a directory fails when
// it exists already, so the first one created is this test's own.
fs::path CreateUniqueDirectory() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() / ("zorbel-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            return candidate;
        }
    }
}

} // namespace

ScratchDirectory::ScratchDirectory()
    : previous_(fs::current_path())
    , directory_(CreateUniqueDirectory()) {
    fs::current_path(directory_);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(directory_ / "scores.dat", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
}
