#include "native_directory.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"
#include "windows_name.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <tuple>

using namespace TestFiles;

namespace {

const Bytes Notes = {'m', 'i', 'n', 'e'};

// The volume and number of the file that `name` holds, the file itself where it is a link.
std::tuple<DWORD, DWORD, DWORD> IdentityOf(const wchar_t* name) {
    const HANDLE file =
        CreateFileW(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_TRUE(file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info));
    CloseHandle(file);
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Where Wine keeps `name` on the Unix side; empty when not under Wine.
std::string UnixPathOf(const std::wstring& name) {
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* path = unixFileName == nullptr ? nullptr : unixFileName(name.c_str());
    const std::string unixPath = path == nullptr ? "" : path;
    HeapFree(GetProcessHeap(), 0, path);
    return unixPath;
}

// Wine runs a Unix program given by its path, in a working directory of its own: "ln" makes a link
// that Wine shows as a plain file. Wine cannot wait for such a program, so the link is waited for.
bool MakeUnixLink(const std::string& target, const std::wstring& link) {
    const std::string at = UnixPathOf(link);
    std::wstring command = L"/bin/ln -s " + WindowsName::Wide(target) + L" " + WindowsName::Wide(at);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (at.empty() || !CreateProcessW(L"/bin/ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    for (int look = 0; look < 10000 && GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++look) {
        Sleep(1);
    }
    return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// NTFS keeps names that are no valid UTF-16, which Wine cannot make: such a name, found in the
// directory, has no UTF-8 form and is passed over instead of ending the game.
TEST(ScoreFileWindows, aNameWithALoneSurrogateHasNoUtf8Form) {
    EXPECT_FALSE(WindowsName::Narrow(L"scores.dat.\xD800\x31.new").has_value());
    EXPECT_FALSE(WindowsName::Narrow(L"\xDC00").has_value());
    EXPECT_EQ(WindowsName::Narrow(L"scores.dat.\x00FC\x20AC.new"), "scores.dat.\u00fc\u20ac.new");
    EXPECT_EQ(WindowsName::Wide("scores.dat.\u00fc\u20ac.new"), L"scores.dat.\x00FC\x20AC.new");
}

// Names of every kind beside the file, some like a leftover's, are left alone; what a killed save
// of the player's left at its own name goes.
TEST(ScoreFileWindows, oddNamesBesideTheFileAreLeftAlone) {
    ScratchDirectory directory;
    const std::wstring odd[] = {L"scores.dat.\xFFFD.new", L"scores.dat.\x00FC\x20AC.new", L"\x4E2D\x6587"};
    for (const std::wstring& name : odd) {
        const HANDLE planted =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(planted, INVALID_HANDLE_VALUE);
        CloseHandle(planted);
    }
    const HighScoreTables tables = Filled("Emil", 40);
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, ScoreFile::Defaults()).has_value());
    const std::string leftover = LeftoverName(NativeDirectory::PlayerNumber());
    Write(leftover, {});
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, tables).has_value()) << "replaces, with a clean-up";
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(Read(ScoreFile::FileName), Saved(tables));
    for (const std::wstring& name : odd) {
        EXPECT_NE(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// A link that Wine shows as a plain file names another file of the player's. Saves replace the link
// as a name and never write through it, whatever the system's rename knows.
TEST(ScoreFileWindows, aUnixLinkAsTheFileIsReplacedAsANameAndNeverWrittenThrough) {
    if (!UnderWine()) {
        GTEST_SKIP() << "a Unix link is made only under Wine";
    }
    ScratchDirectory directory;
    Write("notes.txt", Notes);
    ASSERT_TRUE(MakeUnixLink("notes.txt", std::filesystem::absolute("scores.dat").wstring()));
    ASSERT_EQ(Read(ScoreFile::FileName), Notes) << "Wine reads the link's target";
    for (int save = 0; save < 3; ++save) {
        const auto error = ScoreFile::Write(ScoreFile::FileName, Filled("Emil", 40 + save));
        EXPECT_FALSE(error.has_value()) << error->Message;
        EXPECT_EQ(Read("notes.txt"), Notes);
    }
    EXPECT_EQ(Read(ScoreFile::FileName), Saved(Filled("Emil", 42)));

    // Held so that no rename can replace it, the link would be written through in place.
    ASSERT_TRUE(DeleteFileW(L"scores.dat"));
    ASSERT_TRUE(MakeUnixLink("notes.txt", std::filesystem::absolute("scores.dat").wstring()));
    const HANDLE holder = CreateFileW(L"notes.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto error = ScoreFile::Write(ScoreFile::FileName, Filled("Ida", 7));
    CloseHandle(holder);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "File access denied");
    EXPECT_EQ(Read("notes.txt"), Notes);
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, Filled("Ida", 7)).has_value())
        << "let go, it is replaced";
    EXPECT_EQ(Read("notes.txt"), Notes);
}

// With nothing held open, every save puts a new file in place: a rewrite in place, which a power
// cut can tear, is only for a file that someone holds without letting it be removed.
TEST(ScoreFileWindows, everySaveReplacesTheFileUnlessSomeoneHoldsItWithoutSharingItsRemoval) {
    ScratchDirectory directory;
    ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, ScoreFile::Defaults()).has_value());
    for (int save = 0; save < 10; ++save) {
        const auto before = IdentityOf(L"scores.dat");
        const auto error = ScoreFile::Write(ScoreFile::FileName, Filled("Emil", save));
        EXPECT_FALSE(error.has_value()) << error->Message;
        EXPECT_NE(IdentityOf(L"scores.dat"), before) << "save " << save << " replaced the file";
    }
    const HANDLE holder = CreateFileW(L"scores.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto held = IdentityOf(L"scores.dat");
    const auto error = ScoreFile::Write(ScoreFile::FileName, Filled("Ida", 7));
    EXPECT_FALSE(error.has_value()) << error->Message;
    EXPECT_EQ(IdentityOf(L"scores.dat"), held) << "rewritten in place";
    CloseHandle(holder);
    EXPECT_EQ(Read(ScoreFile::FileName), Saved(Filled("Ida", 7)));
    EXPECT_EQ(Listing(), std::vector<std::string>{ScoreFile::FileName});
}
