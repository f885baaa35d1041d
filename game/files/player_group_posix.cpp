#include "player_group_posix.h"

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Fills `entry` by a reentrant lookup in the user database, `lookup(&entry, buffer, size, &found)`,
// in `buffer`, which grows until the entry fits and holds its strings from then on. False where
// there is no such entry or the database failed.
template <typename Entry, typename Lookup>
bool Found(Entry& entry, std::vector<char>& buffer, Lookup lookup) {
    Entry* found = nullptr;
    buffer.resize(16384);
    int result = 0;
    while ((result = lookup(&entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    return result == 0 && found != nullptr;
}

bool HasNoOtherMember(char** members, const std::string& player) {
    for (; *members != nullptr; ++members) {
        if (player != *members) {
            return false;
        }
    }
    return true;
}

// Whether an account other than `player` has `group` as its primary group. Where the accounts
// cannot all be listed, one may.
bool SharedAsPrimaryGroup(gid_t group, uid_t player) {
    bool shared = false;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    setpwent();
    for (int result; (result = getpwent_r(&entry, buffer.data(), buffer.size(), &found)) != ENOENT;) {
        if (result == ERANGE) {
            buffer.resize(buffer.size() * 2);
        } else if (result != 0 || (entry.pw_gid == group && entry.pw_uid != player)) {
            shared = true;
            break;
        }
    }
    endpwent();
    return shared;
}

} // namespace

namespace PlayerGroup {

bool IsPlayersOwn(gid_t group) {
    const uid_t player = geteuid();
    passwd account{};
    std::vector<char> account_strings;
    if (!Found(account, account_strings, std::bind_front(getpwuid_r, player)) || account.pw_gid != group) {
        return false;
    }
    ::group entry{};
    std::vector<char> group_strings;
    const std::string name = account.pw_name;
    return Found(entry, group_strings, std::bind_front(getgrgid_r, group)) && name == entry.gr_name &&
           HasNoOtherMember(entry.gr_mem, name) && !SharedAsPrimaryGroup(group, player);
}

bool MayHaveAccessList(int handle) {
    // A directory held only to name files in it takes no calls for its attributes: its entry in
    // /proc stands for it.
    const std::string path = "/proc/self/fd/" + std::to_string(handle);
    return getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0 ||
           (errno != ENODATA && errno != ENOTSUP);
}

} // namespace PlayerGroup
