/*
 * Runs a test inside an empty directory named after its suite and test, then returns to the
 * earlier one and deletes the scratch directory.
 */
#include "scratch_directory.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory()
    : previous_(fs::current_path()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    directory_ =
        fs::temp_directory_path() / ("zorbel-" + std::string(test->test_suite_name()) + "-" + test->name());
    // A run that was killed may have left files under the same name.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    fs::current_path(directory_);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(directory_ / "scores.dat", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
}
