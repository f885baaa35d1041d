#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The tests run as root in CI, where no file permission holds. These helpers let a check meet the
// permissions as a player does: in a child process that has dropped to the unprivileged user
// "nobody" when the tests run as root, or as the user running them otherwise.
namespace PlayerProcess {

// Collects the broken expectations of a check that runs in another process, for `Run` to return.
class Report {
public:
    void Expect(bool holds, const std::string& what);
    std::string Text() const { return text_; }

private:
    std::string text_;
};

// Runs `check` in a child process as the player and returns what it reported: empty when every
// expectation held, otherwise the broken ones. `prepare` runs in the child first, with the test's
// own rights, and stops it where it fails.
std::string Run(
    const std::function<std::string()>& check, const std::function<bool()>& prepare = [] { return true; });

// Makes the calling process, a child the test forked, the player's. False when that failed.
bool BecomePlayer();

// Hands a file, directory or link itself to the player; nothing changes when the tests do not run
// as root.
void GiveToPlayer(const std::filesystem::path& path);

// The player's user number.
unsigned PlayerNumber();

// Whether files the tests create belong to someone other than the player.
bool TestsRunAsRoot();

// Why a test that needs two users, or root's rights over the files it makes, skips.
inline constexpr const char* NeedsRootRights =
    "this test needs root, or a user namespace with subordinate users for this account (newuidmap from "
    "the package uidmap, and the account in /etc/subuid and /etc/subgid)";

// Another local user, as unprivileged as the player, who may write where the player does. Only a
// test run as root can play both, so the others skip.
bool BecomeNeighbour();

// Run by anyone but root, runs the test program again as root of a user namespace of its own, in
// which the player and the neighbour are the account's subordinate users: so an ordinary account
// checks what root does, without any privilege. Returns, saying why, where the account has no
// subordinate users; then the tests that need two users skip.
void RunAgainAsRootOfUserNamespace(char** argv);

// Whether `command` (a program's path and its arguments, ending in a null) runs and succeeds; what it
// says is not passed on. Whatever it started ends with it: where the kernel refuses a user namespace,
// as in a chroot, unshare fails and leaves behind a child that waits forever, and a test program
// holding that child would never end its listing for CTest.
bool SucceedsLeavingNothingBehind(const std::vector<char*>& command);

// Hands a file, directory or link itself (never what it points at) to the neighbour.
void GiveToNeighbour(const std::filesystem::path& path);

} // namespace PlayerProcess
