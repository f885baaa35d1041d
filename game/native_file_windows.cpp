#include "native_file.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <aclapi.h>

namespace {

// The failures the rest of the game tells apart, in the portable codes; any other keeps its number.
std::error_code Translated(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_TOO_MANY_OPEN_FILES:
        return std::make_error_code(std::errc::too_many_files_open);
    default:
        return {static_cast<int>(error), std::system_category()};
    }
}

std::error_code LastError() {
    return Translated(GetLastError());
}

// All handles share everything: readers, other windows of the game and the rename over the file.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock lies far beyond any score file's end. Windows locks are binding on reads of the
// locked bytes, and a window loading the scores must never be refused while another one saves.
constexpr DWORD LockOffsetHigh = 0x7FFFFFFF;

// FileRenameInfoEx, which came with Windows 10 and which MinGW's headers offer only to a build
// for a later Windows version; older versions refuse it at run time.
constexpr auto RenameWithFlags = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

} // namespace

NativeFile::Handle NativeFile::Closed() {
    return INVALID_HANDLE_VALUE;
}

NativeFile NativeFile::OpenForWriting(const std::filesystem::path& file, std::error_code& error) {
    // Opening for writing fails on a directory, as it should.
    NativeFile opened(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, ShareAll,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!opened.IsOpen() || !GetFileInformationByHandle(opened.handle_, &info)) {
        error = LastError();
        return {};
    }
    // An administrator may be let through to a file marked read-only; the mark holds all the same.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error = std::make_error_code(std::errc::permission_denied);
        return {};
    }
    error.clear();
    return opened;
}

NativeFile NativeFile::CreateNew(const std::filesystem::path& file, std::error_code& error) {
    NativeFile created(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC | DELETE, ShareAll,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                   nullptr));
    error = created.IsOpen() ? std::error_code{} : LastError();
    return created;
}

bool NativeFile::IsOpen() const {
    return handle_ != Closed();
}

std::error_code NativeFile::Lock() {
    OVERLAPPED where{};
    where.OffsetHigh = LockOffsetHigh;
    return LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where) ? std::error_code{} : LastError();
}

bool NativeFile::IsAt(const std::filesystem::path& file) const {
    const HANDLE named = CreateFileW(file.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = GetFileInformationByHandle(named, &a) && GetFileInformationByHandle(handle_, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

std::error_code NativeFile::ReadStart(std::size_t limit, std::vector<unsigned char>& bytes) {
    bytes.assign(limit, 0);
    OVERLAPPED start{};
    DWORD count = 0;
    if (!ReadFile(handle_, bytes.data(), static_cast<DWORD>(limit), &count, &start) &&
        GetLastError() != ERROR_HANDLE_EOF) {
        return LastError();
    }
    bytes.resize(count);
    return {};
}

std::error_code NativeFile::Rewrite(std::span<const unsigned char> bytes) {
    OVERLAPPED start{};
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &start)) {
        return LastError();
    }
    if (written != bytes.size()) {
        return Translated(ERROR_DISK_FULL);
    }
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (!SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end) ||
        !FlushFileBuffers(handle_)) {
        return LastError();
    }
    return {};
}

// The access rules of the old file go to the new one; its owner stays, since only an
// administrator may give a file away.
std::error_code NativeFile::TakePermissionsOf(const NativeFile& model) {
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD result = GetSecurityInfo(model.handle_, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                   &rules, nullptr, &descriptor);
    if (result == ERROR_SUCCESS) {
        result = SetSecurityInfo(handle_, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, rules,
                                 nullptr);
        LocalFree(descriptor);
    }
    FILE_BASIC_INFO modelInfo{};
    FILE_BASIC_INFO info{};
    if (result == ERROR_SUCCESS &&
        (!GetFileInformationByHandleEx(model.handle_, FileBasicInfo, &modelInfo, sizeof modelInfo) ||
         !GetFileInformationByHandleEx(handle_, FileBasicInfo, &info, sizeof info))) {
        return LastError();
    }
    if (result != ERROR_SUCCESS) {
        return Translated(result);
    }
    info.FileAttributes = modelInfo.FileAttributes;
    return SetFileInformationByHandle(handle_, FileBasicInfo, &info, sizeof info) ? std::error_code{}
                                                                                  : LastError();
}

std::error_code NativeFile::Close() {
    if (!IsOpen()) {
        return {};
    }
    return CloseHandle(std::exchange(handle_, Closed())) ? std::error_code{} : LastError();
}

// The locked file is open, and only the POSIX way of renaming, by handle, may replace an open
// file. Where Windows cannot do that, the caller is told the file is busy and rewrites it in place.
std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    const HANDLE file = CreateFileW(from.c_str(), DELETE | GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    const std::wstring target = std::filesystem::absolute(to).wstring();
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    const bool renamed =
        SetFileInformationByHandle(file, RenameWithFlags, rename, static_cast<DWORD>(buffer.size()));
    // Flushing the renamed file's handle writes its new name through as well.
    const bool flushed = renamed && FlushFileBuffers(file);
    const std::error_code error = flushed ? std::error_code{} : LastError();
    CloseHandle(file);
    if (!renamed) {
        return std::make_error_code(std::errc::device_or_resource_busy);
    }
    return error;
}

std::error_code PublishDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? std::error_code{} : LastError();
}
