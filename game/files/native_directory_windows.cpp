#include "bounded_call.h"
#include "native_directory.h"
#include "windows_error.h"
#include "windows_name.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include <windows.h>

#include <aclapi.h>
#include <winternl.h>

namespace fs = std::filesystem;
using WindowsName::Narrow;
using WindowsName::Wide;

namespace WindowsName {

std::wstring Wide(std::string_view name) {
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> Narrow(std::wstring_view name) {
    const int length = static_cast<int>(name.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), length, narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

} // namespace WindowsName

namespace {

// All file handles share everything: readers, other windows of the game and the rename over the file.
constexpr ULONG ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// FileRenameInformationEx, which came with Windows 10 and which MinGW's headers do not name; older
// versions refuse it at run time.
constexpr auto RenameWithFlags = static_cast<FILE_INFORMATION_CLASS>(65);

std::error_code Refused() {
    return std::make_error_code(std::errc::permission_denied);
}

// The user the game runs as; the process keeps it for its whole life.
PSID Player() {
    static const std::vector<unsigned char> user = [] {
        std::vector<unsigned char> buffer;
        HANDLE token = nullptr;
        DWORD size = 0;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
            GetTokenInformation(token, TokenUser, nullptr, 0, &size);
            buffer.resize(size);
            if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
                buffer.clear();
            }
            CloseHandle(token);
        }
        return buffer;
    }();
    return user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
}

// An access list that lets the player alone in, whatever the directory passes on to new files.
class PlayerOnly {
public:
    PlayerOnly() {
        const PSID player = Player();
        const DWORD size =
            player == nullptr ? 0 : sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(player);
        list_.resize(size);
        auto* rules = reinterpret_cast<PACL>(list_.data());
        made_ = player != nullptr && InitializeAcl(rules, size, ACL_REVISION) &&
                AddAccessAllowedAce(rules, ACL_REVISION, FILE_ALL_ACCESS, player) &&
                InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
                SetSecurityDescriptorDacl(&descriptor_, TRUE, rules, FALSE) &&
                SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    PlayerOnly(const PlayerOnly&) = delete;
    PlayerOnly& operator=(const PlayerOnly&) = delete;

    void* Descriptor() { return made_ ? &descriptor_ : nullptr; }

private:
    std::vector<unsigned char> list_;
    SECURITY_DESCRIPTOR descriptor_{};
    bool made_ = false;
};

// A file reached by its name alone: links and other reparse points are refused, not followed, and
// so is anything but a file on a disk.
std::error_code CheckPlainFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return WindowsError::Last();
    }
    const DWORD odd = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    return GetFileType(file) == FILE_TYPE_DISK && (info.dwFileAttributes & odd) == 0 ? std::error_code{}
                                                                                     : Refused();
}

// Which file a handle holds: the number of its volume and its own number there.
using FileIdentity = std::tuple<DWORD, DWORD, DWORD>;

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return std::nullopt;
    }
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Whether the file that `file` holds is itself called `name`. Wine shows a Unix link as a plain
// file and opens the file it points at, which is called otherwise.
bool IsCalled(HANDLE file, const std::string& name) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), VOLUME_NAME_NONE);
    if (length >= path.size()) {
        path.resize(length);
        length =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), VOLUME_NAME_NONE);
    }
    if (length == 0 || length >= path.size()) {
        return false;
    }
    path.resize(length);
    const std::wstring leaf = path.substr(path.find_last_of(L"\\/") + 1);
    const std::wstring wanted = Wide(name);
    return CompareStringOrdinal(leaf.data(), static_cast<int>(leaf.size()), wanted.data(),
                                static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

bool IsPlayersOwn(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const bool own = Player() != nullptr && EqualSid(owner, Player());
    LocalFree(descriptor);
    return own;
}

} // namespace

NativeDirectory::NativeDirectory(void* handle)
    : handle_(handle) {}

NativeDirectory::~NativeDirectory() {
    if (IsOpen()) {
        CloseHandle(handle_);
    }
}

NativeDirectory::NativeDirectory(NativeDirectory&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

NativeDirectory& NativeDirectory::operator=(NativeDirectory&& other) noexcept {
    if (this != &other) {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

// The directory is held without sharing its deletion, so that it can be neither renamed nor
// replaced while a load or a save names files in it. Links are not followed on Windows: a linked
// "scores.dat" is refused when it is opened.
NativeDirectory NativeDirectory::Of(const fs::path& file, std::string& name, std::error_code& error) {
    const fs::path absolute = fs::absolute(file, error);
    if (error) {
        return {};
    }
    const HANDLE handle =
        CreateFileW(absolute.parent_path().c_str(),
                    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = WindowsError::Last();
        return {};
    }
    const fs::path::string_type leaf = absolute.filename().native();
    const auto narrow = Narrow(leaf);
    if (!narrow) {
        CloseHandle(handle);
        error = std::make_error_code(std::errc::invalid_argument);
        return {};
    }
    name = *narrow;
    return NativeDirectory(handle);
}

bool NativeDirectory::IsOpen() const {
    return handle_ != nullptr;
}

void* NativeDirectory::OpenAt(const std::string& name, unsigned long access, unsigned long disposition,
                              void* security, std::error_code& error) const {
    std::wstring wide = Wide(name);
    const auto bytes = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
    UNICODE_STRING unicode{bytes, bytes, wide.data()};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &unicode, OBJ_CASE_INSENSITIVE, handle_, security);
    IO_STATUS_BLOCK status{};
    HANDLE opened = INVALID_HANDLE_VALUE;
    const NTSTATUS result = NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr,
                                         FILE_ATTRIBUTE_NORMAL, ShareAll, disposition,
                                         FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
    error = result < 0 ? WindowsError::Translated(RtlNtStatusToDosError(result)) : std::error_code{};
    return error ? INVALID_HANDLE_VALUE : opened;
}

NativeFile NativeDirectory::OpenForReading(const std::string& name, std::error_code& error) const {
    NativeFile opened(OpenAt(name, GENERIC_READ, FILE_OPEN, nullptr, error));
    if (!error) {
        error = CheckPlainFile(opened.handle_);
    }
    return error ? NativeFile() : std::move(opened);
}

NativeFile NativeDirectory::OpenForWriting(const std::string& name, std::error_code& error) const {
    // Opening for writing fails on a directory, as it should.
    NativeFile opened(OpenAt(name, GENERIC_READ | GENERIC_WRITE | READ_CONTROL, FILE_OPEN, nullptr, error));
    if (!error) {
        error = CheckPlainFile(opened.handle_);
    }
    // An administrator may be let through to a file marked read-only; the mark holds all the same.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!error && GetFileInformationByHandle(opened.handle_, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error = Refused();
    }
    return error ? NativeFile() : std::move(opened);
}

NativeFile NativeDirectory::CreateNew(const std::string& name, Visibility visibility,
                                      std::error_code& error) const {
    PlayerOnly playerOnly;
    void* security = visibility == Visibility::Private ? playerOnly.Descriptor() : nullptr;
    if (visibility == Visibility::Private && security == nullptr) {
        error = Refused();
        return {};
    }
    return NativeFile(
        OpenAt(name, GENERIC_READ | GENERIC_WRITE | WRITE_DAC | DELETE, FILE_CREATE, security, error));
}

bool NativeDirectory::Has(const std::string& name) const {
    std::error_code error;
    const HANDLE named = OpenAt(name, FILE_READ_ATTRIBUTES, FILE_OPEN, nullptr, error);
    if (!error) {
        CloseHandle(named);
    }
    return error != std::errc::no_such_file_or_directory;
}

bool NativeDirectory::Holds(const std::string& name, const NativeFile& file) const {
    const auto held = IdentityOf(file.handle_);
    return held && Names(name, *held);
}

bool NativeDirectory::Names(const std::string& name,
                            const std::tuple<unsigned long, unsigned long, unsigned long>& file) const {
    std::error_code error;
    const HANDLE named = OpenAt(name, FILE_READ_ATTRIBUTES, FILE_OPEN, nullptr, error);
    if (error) {
        return false;
    }
    const auto identity = IdentityOf(named);
    CloseHandle(named);
    return identity == file;
}

bool NativeDirectory::IsOwnFile(const std::string& name) const {
    std::error_code error;
    const HANDLE file = OpenAt(name, FILE_READ_ATTRIBUTES | READ_CONTROL, FILE_OPEN, nullptr, error);
    if (error) {
        return false;
    }
    const bool own = !CheckPlainFile(file) && IsPlayersOwn(file);
    CloseHandle(file);
    return own;
}

bool NativeDirectory::MayRewriteInPlace(const std::string& name, const NativeFile& file) const {
    BY_HANDLE_FILE_INFORMATION info{};
    return !CheckPlainFile(file.handle_) && GetFileInformationByHandle(file.handle_, &info) &&
           info.nNumberOfLinks == 1 && IsPlayersOwn(file.handle_) && IsCalled(file.handle_, name) &&
           Holds(name, file);
}

bool NativeDirectory::OthersMayMoveNames() const {
    return false;
}

// The last part of the player's security identifier, which tells the accounts of one machine apart.
unsigned NativeDirectory::PlayerNumber() {
    const PSID player = Player();
    return player == nullptr ? 0 : *GetSidSubAuthority(player, *GetSidSubAuthorityCount(player) - 1);
}

// Renames the open new file by its handle, into this directory by its handle: the system call
// itself, since the Win32 call turns every name into a full path. A rename by POSIX rules replaces
// a file even while it is open, where no one holds it without letting it be removed; it came with
// Windows 10 (FileRenameInformationEx, which MinGW's headers do not name) and is unknown to older
// versions, to file systems without it and to Wine, whose plain rename replaces only a file that
// no one holds open at all.
unsigned long NativeDirectory::RenameOnto(const NativeFile& file, const std::string& to, Rename how) const {
    const std::wstring target = Wide(to);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = how == Rename::Publish ? 0
                    : how == Rename::PlainReplace
                        ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS
                        : FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = handle_;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    IO_STATUS_BLOCK status{};
    const NTSTATUS result =
        NtSetInformationFile(file.handle_, &status, rename, static_cast<ULONG>(buffer.size()),
                             how == Rename::PosixReplace ? RenameWithFlags : FileRenameInformation);
    return result < 0 ? RtlNtStatusToDosError(result) : ERROR_SUCCESS;
}

// A rename is refused while someone holds the file without letting it be removed, and on a system
// without renames by POSIX rules while anyone holds it open: only the first makes the file "in
// use", and only a look at the file tells them apart. A file the player may not remove is refused.
std::error_code NativeDirectory::Replace(const NativeFile& file, const std::string&, const std::string& to,
                                         NativeFile& held) const {
    const DWORD failure = RenameOnto(file, to, Rename::PosixReplace);
    const bool unknown = failure == ERROR_INVALID_FUNCTION || failure == ERROR_INVALID_PARAMETER ||
                         failure == ERROR_NOT_SUPPORTED || failure == ERROR_CALL_NOT_IMPLEMENTED;
    if (failure == ERROR_SUCCESS ||
        (!unknown && failure != ERROR_ACCESS_DENIED && failure != ERROR_SHARING_VIOLATION)) {
        return WindowsError::Translated(failure);
    }
    const auto again = std::make_error_code(std::errc::resource_unavailable_try_again);
    std::error_code error;
    const HANDLE removable = OpenAt(to, DELETE, FILE_OPEN, nullptr, error);
    if (error) {
        return error == std::errc::no_such_file_or_directory ? again : error;
    }
    CloseHandle(removable);
    // The plain rename, over a file that no handle of this save holds any more. Another save may
    // have replaced the file meanwhile: then its file is the one to merge into.
    const auto read = IdentityOf(held.handle_);
    (void)held.Close();
    if (!read || !Names(to, *read)) {
        return again;
    }
    const DWORD plain = RenameOnto(file, to, Rename::PlainReplace);
    if (plain == ERROR_ACCESS_DENIED || plain == ERROR_SHARING_VIOLATION) {
        return again;
    }
    return WindowsError::Translated(plain);
}

std::error_code NativeDirectory::Publish(const NativeFile& file, const std::string&,
                                         const std::string& to) const {
    return WindowsError::Translated(RenameOnto(file, to, Rename::Publish));
}

std::error_code NativeDirectory::Remove(const std::string& name) const {
    std::error_code error;
    const HANDLE file = OpenAt(name, DELETE, FILE_OPEN, nullptr, error);
    if (error) {
        return error;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    const bool removed =
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    error = removed ? std::error_code{} : WindowsError::Last();
    CloseHandle(file);
    return error;
}

// Flushing the renamed file's handle writes its new name through. The flush has a handle of its
// own, so that it can go on alone once the deadline has come.
void NativeDirectory::Flush(const NativeFile& placed, NativeFile::Deadline deadline) const {
    HANDLE own = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), placed.handle_, GetCurrentProcess(), &own, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        return;
    }
    const auto target = std::make_shared<NativeFile>(NativeFile(own));
    CallUntil(deadline, [target] { (void)FlushFileBuffers(target->handle_); });
}
