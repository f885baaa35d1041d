#include "native_directory.h"
#include "windows_error.h"

#include <algorithm>
#include <utility>

#include <windows.h>

namespace fs = std::filesystem;

namespace {

// All file handles share everything: readers, other windows of the game and the rename over the file.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// FileRenameInfoEx, which came with Windows 10 and which MinGW's headers offer only to a build
// for a later Windows version; older versions refuse it at run time.
constexpr auto RenameWithFlags = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

std::error_code Refused() {
    return std::make_error_code(std::errc::permission_denied);
}

// Follows a chain of links to the file at its end, so that a save replaces that file and every
// link keeps pointing at it. Only an administrator, or a developer who allowed it, makes links here.
fs::path ResolveLinks(fs::path file) {
    std::error_code error;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(file, error)); ++hop) {
        const fs::path target = fs::read_symlink(file, error);
        if (error) {
            break;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// A file reached by its name alone: links and other reparse points are refused, not followed.
std::error_code CheckPlainFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return WindowsError::Last();
    }
    const DWORD odd = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    return GetFileType(file) == FILE_TYPE_DISK && (info.dwFileAttributes & odd) == 0 ? std::error_code{}
                                                                                     : Refused();
}

// Renames the file `from` by its handle and flushes the handle, which writes the new name through.
// With `replace`, a file at `to` is replaced in one step even while it is open; only where the
// platform cannot do that is the answer device_or_resource_busy.
std::error_code RenameByHandle(const fs::path& from, const fs::path& to, bool replace) {
    const HANDLE file = CreateFileW(from.c_str(), DELETE | GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return WindowsError::Last();
    }
    const std::wstring target = to.wstring();
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = replace ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS : 0;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    const auto how = replace ? RenameWithFlags : FileRenameInfo;
    const bool renamed = SetFileInformationByHandle(file, how, rename, static_cast<DWORD>(buffer.size()));
    const DWORD failure = renamed ? ERROR_SUCCESS : GetLastError();
    if (renamed) {
        (void)FlushFileBuffers(file); // the new name stands whether or not this reaches the disk
    }
    CloseHandle(file);
    // A Windows or a file system without renames by POSIX rules cannot replace the open file.
    const bool unsupported = failure == ERROR_INVALID_PARAMETER || failure == ERROR_NOT_SUPPORTED ||
                             failure == ERROR_INVALID_FUNCTION;
    if (replace && unsupported) {
        return std::make_error_code(std::errc::device_or_resource_busy);
    }
    return renamed ? std::error_code{} : WindowsError::Translated(failure);
}

} // namespace

NativeDirectory::NativeDirectory(fs::path path, void* handle)
    : path_(std::move(path))
    , handle_(handle) {}

NativeDirectory::~NativeDirectory() {
    if (IsOpen()) {
        CloseHandle(handle_);
    }
}

NativeDirectory::NativeDirectory(NativeDirectory&& other) noexcept
    : path_(std::move(other.path_))
    , handle_(std::exchange(other.handle_, nullptr)) {}

NativeDirectory& NativeDirectory::operator=(NativeDirectory&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

// The directory is held without sharing its deletion, so that it can be neither renamed nor
// replaced while a load or a save names files in it.
NativeDirectory NativeDirectory::Of(const fs::path& file, std::string& name, std::error_code& error) {
    const fs::path resolved = fs::absolute(ResolveLinks(file), error);
    if (error) {
        return {};
    }
    const HANDLE handle = CreateFileW(resolved.parent_path().c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = WindowsError::Last();
        return {};
    }
    error.clear();
    name = resolved.filename().string();
    return NativeDirectory(resolved.parent_path(), handle);
}

bool NativeDirectory::IsOpen() const {
    return handle_ != nullptr;
}

fs::path NativeDirectory::At(const std::string& name) const {
    return path_ / name;
}

NativeFile NativeDirectory::OpenForReading(const std::string& name, std::error_code& error) const {
    NativeFile opened(CreateFileW(At(name).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    error = opened.IsOpen() ? CheckPlainFile(opened.handle_) : WindowsError::Last();
    return error ? NativeFile() : std::move(opened);
}

NativeFile NativeDirectory::OpenForWriting(const std::string& name, std::error_code& error) const {
    // Opening for writing fails on a directory, as it should.
    NativeFile opened(CreateFileW(At(name).c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, ShareAll,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    error = opened.IsOpen() ? CheckPlainFile(opened.handle_) : WindowsError::Last();
    // An administrator may be let through to a file marked read-only; the mark holds all the same.
    const DWORD attributes = error ? 0 : GetFileAttributesW(At(name).c_str());
    if (!error && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error = Refused();
    }
    return error ? NativeFile() : std::move(opened);
}

NativeFile NativeDirectory::CreateNew(const std::string& name, Visibility, std::error_code& error) const {
    NativeFile created(CreateFileW(At(name).c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC | DELETE,
                                   ShareAll, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    error = created.IsOpen() ? std::error_code{} : WindowsError::Last();
    return created;
}

bool NativeDirectory::Has(const std::string& name) const {
    return GetFileAttributesW(At(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool NativeDirectory::Holds(const std::string& name, const NativeFile& file) const {
    const HANDLE named = CreateFileW(At(name).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = GetFileInformationByHandle(named, &a) && GetFileInformationByHandle(file.handle_, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// A Windows directory that other users may write is rare; every regular file in it counts.
std::vector<std::string> NativeDirectory::OwnFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored)) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

std::error_code NativeDirectory::Replace(const std::string& from, const std::string& to) const {
    return RenameByHandle(At(from), At(to), true);
}

std::error_code NativeDirectory::Publish(const std::string& from, const std::string& to) const {
    return RenameByHandle(At(from), At(to), false);
}

std::error_code NativeDirectory::Remove(const std::string& name) const {
    return DeleteFileW(At(name).c_str()) ? std::error_code{} : WindowsError::Last();
}

// The renames flushed their files' handles, which wrote the names through.
void NativeDirectory::Flush() const {}
