/*
 * Carries out the file operations on Win32 handles and turns Windows error numbers into portable
 * error codes, so that callers can compare them with the same `std::errc` values on every
 * platform. Reads and writes name their offset in an `OVERLAPPED` and so don't depend on where an
 * earlier call left the file pointer. The lock is tried once per call without waiting; the shared
 * retry loop does the waiting.
 */
#include "native_file.h"
#include "windows_error.h"

#include <utility>

#include <windows.h>

#include <aclapi.h>

namespace {

// The lock lies far beyond any score file's end. Windows locks are binding on reads of the
// locked bytes, and a window loading the scores must never be refused while another one saves.
constexpr DWORD LockOffsetHigh = 0x7FFFFFFF;

} // namespace

namespace WindowsError {

// A sharing or lock violation gets the same code that `Lock` returns at its deadline, so a caller
// handles both as busy. Numbers without a case keep their value in the system category.
std::error_code Translated(unsigned long error) {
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
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::device_or_resource_busy);
    default:
        return {static_cast<int>(error), std::system_category()};
    }
}

// Call this straight after the call that failed: another Windows call in between may overwrite the
// thread's last error.
std::error_code Last() {
    return Translated(GetLastError());
}

} // namespace WindowsError

NativeFile::Handle NativeFile::Closed() {
    return INVALID_HANDLE_VALUE;
}

std::error_code NativeFile::TryLock(bool& taken) {
    OVERLAPPED where{};
    where.OffsetHigh = LockOffsetHigh;
    taken = LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where);
    // A lock held elsewhere is no error: `taken` stays false and `Lock` tries again until its
    // deadline. Any other failure ends that loop at once.
    return taken || GetLastError() == ERROR_LOCK_VIOLATION ? std::error_code{} : WindowsError::Last();
}

bool NativeFile::HasName() const {
    FILE_STANDARD_INFO info{};
    // A file marked for deletion counts as nameless even while open handles keep it alive. So does
    // one whose state can't be queried.
    return GetFileInformationByHandleEx(handle_, FileStandardInfo, &info, sizeof info) &&
           info.NumberOfLinks > 0 && !info.DeletePending;
}

std::error_code NativeFile::ReadStart(std::size_t limit, std::vector<unsigned char>& bytes) {
    bytes.assign(limit, 0);
    OVERLAPPED start{};
    DWORD count = 0;
    // With an explicit offset, reading an empty file fails with ERROR_HANDLE_EOF; that counts as
    // success, with `count` 0 and `bytes` empty.
    const bool read = ReadFile(handle_, bytes.data(), static_cast<DWORD>(limit), &count, &start) ||
                      GetLastError() == ERROR_HANDLE_EOF;
    const std::error_code error = read ? std::error_code{} : WindowsError::Last();
    bytes.resize(count);
    return error;
}

std::error_code NativeFile::Rewrite(std::span<const unsigned char> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(done);
        DWORD written = 0;
        if (!WriteFile(handle_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                       &at)) {
            return WindowsError::Last();
        }
        if (written == 0) {
            return WindowsError::Translated(ERROR_DISK_FULL);
        }
        done += written;
    }
    // The end is set only after the writing: 300 bytes over a file of 500 replace the first 300,
    // then this cuts off the old last 200. Empty `bytes` skip the loop and leave an empty file.
    // The flush comes last, to cover the new length too.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (!SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end) ||
        !FlushFileBuffers(handle_)) {
        return WindowsError::Last();
    }
    return {};
}

// The access rules of the old file go to the new one, protected from the directory's inherited
// rules where the old ones were; its owner stays, since only an administrator may give a file away.
std::error_code NativeFile::TakePermissionsOf(const NativeFile& model) {
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The security functions return their error instead of setting the last error, hence
    // `Translated(result)` below.
    DWORD result = GetSecurityInfo(model.handle_, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                   &rules, nullptr, &descriptor);
    if (result == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        const bool isProtected = GetSecurityDescriptorControl(descriptor, &control, &revision) &&
                                 (control & SE_DACL_PROTECTED) != 0;
        const SECURITY_INFORMATION what =
            DACL_SECURITY_INFORMATION |
            (isProtected ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
        result = SetSecurityInfo(handle_, SE_FILE_OBJECT, what, nullptr, nullptr, rules, nullptr);
        // `rules` points into `descriptor`, which therefore must outlive the SetSecurityInfo call.
        LocalFree(descriptor);
    }
    if (result != ERROR_SUCCESS) {
        return WindowsError::Translated(result);
    }
    FILE_BASIC_INFO modelInfo{};
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(model.handle_, FileBasicInfo, &modelInfo, sizeof modelInfo) ||
        !GetFileInformationByHandleEx(handle_, FileBasicInfo, &info, sizeof info)) {
        return WindowsError::Last();
    }
    // The rest of `info` was read from this file, so its own times are written back and only the
    // attributes come from `model`.
    info.FileAttributes = modelInfo.FileAttributes;
    return SetFileInformationByHandle(handle_, FileBasicInfo, &info, sizeof info) ? std::error_code{}
                                                                                  : WindowsError::Last();
}

std::error_code NativeFile::Close() {
    if (!IsOpen()) {
        return {};
    }
    // The handle is marked closed before the result is known, so a later Close, such as the
    // destructor's, never closes it twice.
    return CloseHandle(std::exchange(handle_, Closed())) ? std::error_code{} : WindowsError::Last();
}
