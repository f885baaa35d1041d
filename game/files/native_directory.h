#pragma once

#include "native_file.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

struct stat;

// The directory that holds the score file, held open. Every step of a load or a save names its
// file relative to this one handle and never follows a link at that name, so that nothing renamed
// or linked into the path between two steps can send a step to another file.
class NativeDirectory {
public:
    NativeDirectory() = default;
    ~NativeDirectory();
    NativeDirectory(NativeDirectory&& other) noexcept;
    NativeDirectory& operator=(NativeDirectory&& other) noexcept;
    NativeDirectory(const NativeDirectory&) = delete;
    NativeDirectory& operator=(const NativeDirectory&) = delete;

    // Opens the directory that holds `file`, following the links on its way to the file at the
    // end of them, which need not exist; `name` receives that file's name in the directory. A link
    // is followed only when it belongs to the player or to the administrator, has no second name
    // and lies in a directory where no one else may move names; any other fails as
    // permission_denied. Windows follows no link here: a linked file is refused when it is opened.
    static NativeDirectory Of(const std::filesystem::path& file, std::string& name, std::error_code& error);

    bool IsOpen() const;

    // Opens a regular file for reading without waiting: anything else, a FIFO, a device or a
    // directory, fails as permission_denied.
    NativeFile OpenForReading(const std::string& name, std::error_code& error) const;
    // Opens a regular file for reading and writing. A file without its owner's write permission
    // fails as permission_denied, even for an administrator.
    NativeFile OpenForWriting(const std::string& name, std::error_code& error) const;
    // Creates a file that did not exist; any file, directory or link of that name makes it fail
    // as file_exists. A private file is readable by its owner alone until it is given permissions.
    enum class Visibility { Usual, Private };
    NativeFile CreateNew(const std::string& name, Visibility visibility, std::error_code& error) const;

    // Whether anything, even a dangling link, has that name.
    bool Has(const std::string& name) const;
    // Whether `name` is `file` itself, rather than a file renamed into its place.
    bool Holds(const std::string& name, const NativeFile& file) const;
    // Whether `name` is a regular file that belongs to the player.
    bool IsOwnFile(const std::string& name) const;
    // Whether `file` is the player's own regular file that `name` names, with no other name, in a
    // directory where no one else may move names: the only file that may be rewritten in place,
    // since nothing else can have been renamed into its place.
    bool MayRewriteInPlace(const std::string& name, const NativeFile& file) const;
    // Whether others may rename the player's files here: the directory is another user's, or
    // others may write it without the sticky bit; a group's write counts where the group is not
    // the player's private one, or an access list may name others. Windows' access lists are not
    // looked at.
    bool OthersMayMoveNames() const;
    // The number that tells the player from other users of the machine.
    static unsigned PlayerNumber();

    // Renames the new file `from`, open as `file`, over the existing `to` in one step.
    // device_or_resource_busy while someone holds `to` open so that no rename can replace it, and
    // `held`, the save's own handle of `to`, is still open. A platform whose rename replaces only a
    // file that no one holds open closes `held` first, and answers resource_unavailable_try_again
    // where `to` is held by someone else or is no longer the file `held` was. A platform renames by
    // the name or by the handle, whichever no one else can swap.
    std::error_code Replace(const NativeFile& file, const std::string& from, const std::string& to,
                            NativeFile& held) const;
    // Gives the new file `from`, open as `file`, the name `to` only while nothing has that name:
    // file_exists otherwise. The new name is in place once this succeeds; the old one is gone, or
    // left for the next clean-up.
    std::error_code Publish(const NativeFile& file, const std::string& from, const std::string& to) const;
    std::error_code Remove(const std::string& name) const;
    // Makes the renames and new names survive a power cut where the platform can: the directory
    // is flushed, or where it cannot be read, the file system that holds `placed`. Waits until
    // `deadline` at most: a flush that takes longer goes on alone. A failure changes nothing that
    // was done: the new name stands all the same.
    void Flush(const NativeFile& placed, NativeFile::Deadline deadline) const;

private:
#ifdef _WIN32
    explicit NativeDirectory(void* handle);
    // Opens `name` in this directory itself, never by a path, and never through a link there.
    void* OpenAt(const std::string& name, unsigned long access, unsigned long disposition, void* security,
                 std::error_code& error) const;
    enum class Rename { Publish, PosixReplace, PlainReplace };
    // Whether `name` is the file of that volume serial number and file index.
    bool Names(const std::string& name,
               const std::tuple<unsigned long, unsigned long, unsigned long>& file) const;
    // The platform's error number, 0 on success.
    unsigned long RenameOnto(const NativeFile& file, const std::string& to, Rename how) const;

    void* handle_ = nullptr;
#else
    explicit NativeDirectory(int handle);
    // Opens `name` for `access` without following a link or waiting, when it is a regular file,
    // which `status` then describes.
    NativeFile OpenRegular(const std::string& name, int access, struct stat& status,
                           std::error_code& error) const;

    int handle_ = -1;
#endif
};
