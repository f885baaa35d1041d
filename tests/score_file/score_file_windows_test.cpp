#include "native_directory.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"
#include "windows_name.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace TestFiles;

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
