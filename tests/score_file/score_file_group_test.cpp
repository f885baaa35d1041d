#include "native_directory.h"
#include "player_process.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Debian gives each new user a group of their own and, from Debian 13 on, a umask that lets that
// group write whatever the user makes. A folder made so is the player's alone; one whose group has
// someone else in it, or whose access list names someone else, is open to them. Each case plays
// in a user database of its own, where the player Ida is the tests' player (65534) and the
// neighbour Emil the tests' neighbour (65533).

namespace {

constexpr const char* Accounts = "root:x:0:0::/root:/bin/sh\n"
                                 "ida:x:65534:65534::/nonexistent:/bin/sh\n"
                                 "emil:x:65533:65533::/nonexistent:/bin/sh\n";
constexpr const char* PrivateGroups = "root:x:0:\nida:x:65534:\nemil:x:65533:\n";

struct GroupCase {
    const char* what;
    mode_t umask; // the player's, as the folder was made
    const char* accounts;
    const char* groups;
    const char* accessEntry; // one that setfacl adds to the folder's access list, or none
    bool othersMayMoveNames;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.what;
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// In the child, before it drops to the player: the user database becomes the case's own, seen by
// this process alone.
bool SeeUserDatabase(const fs::path& accounts, const fs::path& groups) {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(accounts.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 &&
           mount(groups.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
}

class PlayersGroup : public ::testing::TestWithParam<GroupCase> {
protected:
    void SetUp() override {
        if (!PlayerProcess::TestsRunAsRoot()) {
            GTEST_SKIP() << PlayerProcess::NeedsRootRights;
        }
    }

    ScratchDirectory directory_;
};

} // namespace

// The player's own link to the score file elsewhere is followed only where no one else may have
// put it there.
TEST_P(PlayersGroup, decidesWhetherThePlayersOwnLinkInTheFolderIsFollowed) {
    const GroupCase& c = GetParam();
    WriteText("accounts", c.accounts);
    WriteText("groups", c.groups);
    fs::create_directory("elsewhere");
    PlayerProcess::GiveToPlayer("elsewhere");
    const mode_t previous = umask(c.umask);
    fs::create_directory("folder");
    umask(previous);
    PlayerProcess::GiveToPlayer("folder");
    fs::create_symlink("../elsewhere/scores.dat", "folder/scores.dat");
    PlayerProcess::GiveToPlayer("folder/scores.dat");
    if (c.accessEntry != nullptr) {
        ASSERT_EQ(std::system(("setfacl -m " + std::string(c.accessEntry) + " folder").c_str()), 0);
    }
    const fs::path accounts = fs::absolute("accounts");
    const fs::path groups = fs::absolute("groups");
    EXPECT_EQ(PlayerProcess::Run(
                  [&] {
                      PlayerProcess::Report report;
                      std::string name;
                      std::error_code error;
                      const NativeDirectory folder = NativeDirectory::Of("folder/scores.dat", name, error);
                      report.Expect(c.othersMayMoveNames ? error == std::errc::permission_denied : !error,
                                    c.othersMayMoveNames ? "the link is refused" : "the link is followed");
                      return report.Text();
                  },
                  [&] { return SeeUserDatabase(accounts, groups); }),
              "");
}

INSTANTIATE_TEST_SUITE_P(
    MadeByThePlayer, PlayersGroup,
    ::testing::Values(
        GroupCase{"under umask 0022", 0022, Accounts, PrivateGroups, nullptr, false},
        GroupCase{"under umask 0002, in the player's private group", 0002, Accounts, PrivateGroups, nullptr,
                  false},
        GroupCase{"under umask 0000, in the player's private group", 0000, Accounts, PrivateGroups, nullptr,
                  true},
        GroupCase{"in a group that lists the neighbour", 0002, Accounts, "ida:x:65534:emil\nemil:x:65533:\n",
                  nullptr, true},
        GroupCase{"in the neighbour's primary group", 0002,
                  "ida:x:65534:65534::/nonexistent:/bin/sh\nemil:x:65533:65534::/nonexistent:/bin/sh\n",
                  PrivateGroups, nullptr, true},
        GroupCase{"in a group not named after the player", 0002, Accounts, "spiele:x:65534:\nemil:x:65533:\n",
                  nullptr, true},
        GroupCase{"with an access list that lets the neighbour write", 0002, Accounts, PrivateGroups,
                  "u:65533:rwx", true},
        GroupCase{"under umask 0022, with the neighbour's write in the access list", 0022, Accounts,
                  PrivateGroups, "u:65533:rwx", true}));
