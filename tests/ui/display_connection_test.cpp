#include "display_connection.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Unsets the variables that name a display or a platform, and sets them back as they were.
class NoDisplayInTheEnvironment {
public:
    NoDisplayInTheEnvironment() {
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (const char* value = std::getenv(Names[i])) {
                saved_[i] = value;
            }
            unsetenv(Names[i]);
        }
    }
    ~NoDisplayInTheEnvironment() {
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (saved_[i]) {
                setenv(Names[i], saved_[i]->c_str(), 1);
            }
        }
    }
    NoDisplayInTheEnvironment(const NoDisplayInTheEnvironment&) = delete;
    NoDisplayInTheEnvironment& operator=(const NoDisplayInTheEnvironment&) = delete;

private:
    static constexpr std::array Names = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::array<std::optional<std::string>, Names.size()> saved_;
};

} // namespace

// Qt's -platform names where the windows go as QT_QPA_PLATFORM does: no display is needed then.
TEST(DisplayMissing, notWhereTheCommandLineNamesAPlatform) {
    const NoDisplayInTheEnvironment environment;
    char program[] = "zorbel", platform[] = "-platform", offscreen[] = "offscreen", symbols[] = "--symbols";
    char* named[] = {program, platform, offscreen, nullptr};
    char* unnamed[] = {program, symbols, nullptr};
    EXPECT_FALSE(DisplayMissing(3, named));
    EXPECT_TRUE(DisplayMissing(2, unnamed));
}
