#include "fault_injection.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace TestFiles;
using FaultInjection::Armed;
using FaultInjection::Fault;

namespace {

const Bytes OldBytes = Saved(Filled("Emil", 40));
const HighScoreTables NewTables = Filled("Neu", 500);
const Bytes NewBytes = Saved(NewTables);
const Bytes Notes = {'m', 'i', 'n', 'e'};
// Files of the player's that merely look like a save's: they must survive every save.
const std::vector<std::string> Bystanders = {"notes.txt", "scores.dat.my-notes.new",
                                             "scores.dat.0000000.new"};

// What each call typically fails with; EINTR must simply be repeated.
const std::map<std::string, std::vector<int>> TypicalErrors = {
    {"openat", {EACCES, ENOSPC, EMFILE, EINTR, EIO}},
    {"pread", {EIO, EINTR}},
    {"pwrite", {ENOSPC, EDQUOT, EIO, EINTR}},
    {"fsync", {EIO, ENOSPC, EINTR}},
    {"renameat", {EIO, ENOSPC, EXDEV, EBUSY}},
    {"linkat", {EIO, ENOSPC, EMLINK, EPERM}},
    {"fchmod", {EPERM, EIO}},
    {"fchown", {EPERM, EIO}},
    {"ftruncate", {EIO, EFBIG, EINTR}},
    {"flock", {EINTR, EWOULDBLOCK, ENOLCK}},
    {"unlinkat", {EIO, EBUSY}},
    {"close", {EIO, EINTR}},
};

enum class Path { FirstSave, Replace, InPlace };

struct Case {
    std::vector<Fault> faults;
    std::string description;
};

class ScoreFileFaults : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        for (const std::string& name : Bystanders) {
            Write(name, Notes);
        }
        if (GetParam() != Path::FirstSave) {
            Write(ScoreFile::FileName, OldBytes);
            fs::permissions(ScoreFile::FileName, fs::perms(0640));
        }
    }

    bool InPlace() const { return GetParam() == Path::InPlace; }

    // The calls of a save that nothing disturbs.
    std::vector<std::string> UndisturbedCalls() {
        std::vector<std::string> made;
        {
            const Armed armed({}, InPlace());
            EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
            made = armed.Made();
        }
        Restore();
        return made;
    }

    // Every call of the save, failed in turn with each of its typical errors; every write also cut
    // short, alone and followed by a full disk.
    std::vector<Case> Cases(const std::vector<std::string>& calls) {
        std::vector<Case> cases;
        for (int call = 0; call < static_cast<int>(calls.size()); ++call) {
            const std::string at = calls[call] + " #" + std::to_string(call);
            for (const int error : TypicalErrors.at(calls[call])) {
                cases.push_back({{{call, error}}, at + " fails with " + std::strerror(error)});
            }
            if (calls[call] == "pwrite") {
                cases.push_back({{{call, 0, true}}, at + " writes half"});
                cases.push_back(
                    {{{call, 0, true}, {call + 1, ENOSPC}}, at + " writes half, then the disk is full"});
            }
        }
        return cases;
    }

    // Puts the directory back as it was before the save.
    void Restore() {
        for (const std::string& name : Listing()) {
            fs::remove(name);
        }
        SetUp();
    }

    ScratchDirectory directory_;
};

std::vector<std::string> ListingBefore(Path path) {
    std::vector<std::string> names = Bystanders;
    if (path != Path::FirstSave) {
        names.push_back(ScoreFile::FileName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Whatever single call of a save fails, and however: the file is the old one or the new one, whole;
// the save says it succeeded exactly when the new one is in place; and nothing else is left or
// changed beside it. The one thing a save cannot always undo is a second name of the new file that
// could not be removed: it is the player's own leftover, and the next save removes it.
TEST_P(ScoreFileFaults, leaveTheOldFileOrTheNewOneAndReportWhichTruly) {
    const std::vector<std::string> calls = UndisturbedCalls();

    ASSERT_FALSE(calls.empty());
    const std::vector<Case> cases = Cases(calls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::optional<ScoreFileError> error;
        {
            const Armed armed(c.faults, InPlace());
            error = ScoreFile::Write(ScoreFile::FileName, NewTables);
        }
        const bool present = fs::exists(ScoreFile::FileName);
        const Bytes now = present ? Read(ScoreFile::FileName) : Bytes{};
        const bool isNew = present && now == NewBytes;
        const bool isOld = GetParam() == Path::FirstSave ? !present : now == OldBytes;
        EXPECT_TRUE(isNew || isOld) << "scores.dat is neither the old file nor the new one";
        EXPECT_EQ(!error.has_value(), isNew) << (error ? "reported " + error->Message : "reported success");
        if (isNew && GetParam() != Path::FirstSave) {
            EXPECT_EQ(fs::status(ScoreFile::FileName).permissions(), fs::perms(0640));
        }
        for (const std::string& name : Bystanders) {
            EXPECT_EQ(Read(name), Notes) << name;
        }
        std::vector<std::string> expected = ListingBefore(GetParam());
        if (GetParam() == Path::FirstSave && isNew) {
            expected = ListingBefore(Path::Replace);
        }
        const bool secondNameKept = c.faults[0].call > 0 && calls[c.faults[0].call] == "unlinkat" &&
                                    calls[c.faults[0].call - 1] == "linkat";
        if (secondNameKept) {
            EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
        }
        EXPECT_EQ(Listing(), expected);
        Restore();
    }
    RecordProperty("Cases", static_cast<int>(cases.size()));
}

std::string PathName(const ::testing::TestParamInfo<Path>& info) {
    const std::array<const char*, 3> names = {"FirstSave", "Replace", "InPlace"};
    return names[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Saves, ScoreFileFaults,
                         ::testing::Values(Path::FirstSave, Path::Replace, Path::InPlace), PathName);
