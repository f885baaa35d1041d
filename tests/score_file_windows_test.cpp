#include "native_directory.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>

using namespace TestFiles;

// NTFS keeps names that are no valid UTF-16. One of them beside the file, even one that looks like
// a leftover of a save, changes nothing for a save.
TEST(ScoreFileWindows, aNameWithALoneSurrogateBesideTheFileIsHarmless) {
    ScratchDirectory directory;
    const std::wstring odd = L"scores.dat.\xD800\x31.new";
    const HANDLE planted =
        CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(planted, INVALID_HANDLE_VALUE);
    CloseHandle(planted);
    const HighScoreTables tables = Filled("Emil", 40);
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, ScoreFile::Defaults()).has_value());
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, tables).has_value()) << "replaces, with a clean-up";
    EXPECT_EQ(Read(ScoreFile::FileName), Saved(tables));
    EXPECT_NE(GetFileAttributesW(odd.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(odd.c_str()));
}

// The temporary file lets the player alone in until it takes the old file's rules, whatever the
// directory passes on to new files.
TEST(ScoreFileWindows, aPrivateNewFileAdmitsThePlayerAlone) {
    ScratchDirectory directory;
    std::string name;
    std::error_code error;
    const NativeDirectory here = NativeDirectory::Of("private.new", name, error);
    ASSERT_FALSE(error);
    NativeFile created = here.CreateNew(name, NativeDirectory::Visibility::Private, error);
    ASSERT_FALSE(error);
    created = NativeFile();
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoA("private.new", SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &rules, nullptr, &descriptor),
              ERROR_SUCCESS);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->AceCount, 1);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    EXPECT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "nothing inherited from the directory";
    LocalFree(descriptor);
}
