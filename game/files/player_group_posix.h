#pragma once

#include <sys/types.h>

// Who besides the player shares a folder's group: Debian gives each new user a group of their own,
// and from Debian 13 on, a umask that lets that group write everything the user makes.
namespace PlayerGroup {

// Whether `group` is the player's private group, as adduser and useradd make it: the player's
// primary group, named as the player is, with no other account in it, listed or by its primary
// group. Where the user database cannot answer, it is not.
bool IsPlayersOwn(gid_t group);

// Whether the open directory `handle` carries an access list, whose entries show only as its group
// permissions. Where that cannot be told, it does.
bool MayHaveAccessList(int handle);

} // namespace PlayerGroup
