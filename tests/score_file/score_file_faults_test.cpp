#include "fault_injection.h"
#include "player_process.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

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
    {"syncfs", {EIO, EINTR}},
    {"fstatat", {EIO, ENOMEM, EINTR}},
    {"readlinkat", {EIO, EINTR}},
    {"renameat", {EIO, ENOSPC, EXDEV, EBUSY, ENOENT}},
    {"renameat2", {EIO, ENOSPC, EXDEV, EBUSY, EINVAL, ENOENT}},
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
                cases.push_back(
                    {{{.call = call, .error = error}}, at + " fails with " + std::strerror(error)});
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

ino_t InodeOf(const fs::path& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Faults that a save must simply get over.
bool PassesBy(const Case& c, const std::vector<std::string>& calls) {
    const Fault& fault = c.faults[0];
    return c.faults.size() == 1 && (fault.short_ || fault.error == EINTR ||
                                    (calls[fault.call] == "flock" && fault.error == EWOULDBLOCK));
}

// Only a directory that refuses the new file, or a rename refused while the file is open, make
// the file itself take the new bytes.
bool AllowsRewriteInPlace(const Case& c, const std::vector<std::string>& calls) {
    const Fault& fault = c.faults[0];
    return (calls[fault.call] == "openat" && fault.error == EACCES) ||
           (calls[fault.call] == "renameat" && fault.error == EBUSY);
}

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
        const auto inodeBefore = InodeOf(ScoreFile::FileName);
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
        EXPECT_TRUE(isNew || !PassesBy(c, calls))
            << "an interrupted call is made again, a short write goes on";
        if (isNew && GetParam() == Path::Replace && InodeOf(ScoreFile::FileName) == inodeBefore) {
            EXPECT_TRUE(AllowsRewriteInPlace(c, calls)) << "rewritten in place where a new file was possible";
        }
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

// Another user swaps the directory of the file for a link to another directory of the player's,
// just before any one call of a save: the save goes on in the directory it opened.
TEST(ScoreFilePaths, aDirectorySwappedBetweenTwoStepsCannotRedirectTheSave) {
    ScratchDirectory directory;
    const fs::path file = fs::path("games") / ScoreFile::FileName;
    auto setUp = [&] {
        for (const char* name : {"games", "games.old", "elsewhere"}) {
            fs::remove_all(name);
        }
        fs::create_directory("games");
        fs::create_directory("elsewhere");
        Write(file, OldBytes);
        Write(fs::path("elsewhere") / ScoreFile::FileName, Notes);
    };
    setUp();
    std::vector<std::string> calls;
    {
        const Armed armed;
        ASSERT_FALSE(ScoreFile::Write(file, NewTables).has_value());
        calls = armed.Made();
    }
    // The first calls look at "games" and open the working directory and "games": a swap before
    // the second opening is no swap between two steps but another path from the start.
    const auto second = std::find(std::ranges::find(calls, "openat") + 1, calls.end(), "openat");
    ASSERT_NE(second, calls.end());
    for (int call = static_cast<int>(second - calls.begin()) + 1; call < static_cast<int>(calls.size());
         ++call) {
        SCOPED_TRACE("swapped before " + calls[call] + " #" + std::to_string(call));
        setUp();
        auto swap = [] {
            fs::rename("games", "games.old");
            fs::create_directory_symlink("elsewhere", "games");
        };
        std::optional<ScoreFileError> error;
        {
            const Armed armed({{.call = call, .before = swap}});
            error = ScoreFile::Write(file, NewTables);
        }
        EXPECT_EQ(Listing("elsewhere"), std::vector<std::string>{ScoreFile::FileName});
        EXPECT_EQ(Read(fs::path("elsewhere") / ScoreFile::FileName), Notes);
        const Bytes saved = Read(fs::path("games.old") / ScoreFile::FileName);
        EXPECT_TRUE(saved == OldBytes || saved == NewBytes);
        EXPECT_EQ(!error.has_value(), saved == NewBytes);
    }
}

// A second name, made by whoever may link the file, would change with it.
TEST(ScoreFileInPlace, aFileWithAnotherNameIsNeverRewrittenInPlace) {
    ScratchDirectory directory;
    Write(ScoreFile::FileName, OldBytes);
    fs::create_hard_link(ScoreFile::FileName, "other-name");
    std::optional<ScoreFileError> error;
    {
        const Armed armed({}, true);
        error = ScoreFile::Write(ScoreFile::FileName, NewTables);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "File access denied");
    EXPECT_EQ(Read(ScoreFile::FileName), OldBytes);
    EXPECT_EQ(Read("other-name"), OldBytes);
}

// Until it takes the old file's permissions, the new file is readable by the player alone.
TEST(ScoreFileInPlace, theTemporaryFileIsPrivateUntilItTakesTheOldFilesMode) {
    ScratchDirectory directory;
    Write(ScoreFile::FileName, OldBytes);
    fs::permissions(ScoreFile::FileName, fs::perms(0644));
    std::vector<std::string> calls;
    {
        const Armed armed;
        ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
        calls = armed.Made();
    }
    const auto fchown = std::ranges::find(calls, "fchown");
    ASSERT_NE(fchown, calls.end());
    std::vector<fs::perms> modes;
    auto look = [&] {
        for (const std::string& name : Listing()) {
            if (name != ScoreFile::FileName) {
                modes.push_back(fs::status(name).permissions());
            }
        }
    };
    {
        const Armed armed({{.call = static_cast<int>(fchown - calls.begin()), .before = look}});
        ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
    }
    EXPECT_EQ(modes, std::vector<fs::perms>{fs::perms(0600)});
    EXPECT_EQ(fs::status(ScoreFile::FileName).permissions(), fs::perms(0644));
}

// Other users' files, however many, cost a save nothing: it lists no directory, and makes the
// same calls beside them as alone.
TEST(ScoreFileCleanUp, looksAtNoFileOfAnotherName) {
    ScratchDirectory directory;
    Write(ScoreFile::FileName, OldBytes);
    auto callsOfASave = [] {
        const Armed armed;
        EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
        return armed.Made();
    };
    const std::vector<std::string> alone = callsOfASave();
    for (int i = 0; i < 500; ++i) {
        Write("foreign-" + std::to_string(i), Notes);
    }
    EXPECT_EQ(callsOfASave(), alone);
    EXPECT_EQ(std::ranges::count(alone, std::string("readdir")), 0);
}

namespace {

class ScoreFileFlush : public ::testing::Test {
protected:
    void SetUp() override {
        Write(ScoreFile::FileName, OldBytes);
        const Armed armed;
        ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
        calls_ = armed.Made();
        // The last opening of a save is the directory's, for the flush.
        flush_ = static_cast<int>(std::ranges::find(calls_.rbegin(), calls_.rend(), "openat").base() -
                                  calls_.begin()) -
                 1;
    }

    // A flush that outlasts the save goes on alone, and ends with closing its handle: waited for,
    // until the save has closed as many handles as one that nothing disturbs, so that no call of it
    // is counted in the next test.
    void AwaitFlushEnd(const Armed& armed) const {
        const auto closes = std::ranges::count(calls_, std::string("close"));
        while (std::ranges::count(armed.Made(), std::string("close")) < closes) {
            std::this_thread::yield();
        }
    }

    ScratchDirectory directory_;
    std::vector<std::string> calls_; // of a save that nothing disturbs
    int flush_ = 0;
};

} // namespace

// A directory that the player may write but not read cannot be opened to be flushed: the file
// system that holds the new file is flushed instead, so that a save reported survives a power cut.
TEST_F(ScoreFileFlush, aDirectoryThatCannotBeReadIsFlushedWithItsFileSystem) {
    const int flush = flush_;
    std::vector<std::string> calls;
    {
        const Armed armed({{.call = flush, .error = EACCES}});
        ASSERT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
        AwaitFlushEnd(armed);
        calls = armed.Made();
    }
    EXPECT_NE(std::find(calls.begin() + flush, calls.end(), "syncfs"), calls.end());
    EXPECT_EQ(Read(ScoreFile::FileName), NewBytes);
}

// Flushing a whole file system waits for everyone's unwritten data, for as long as that takes. The
// save stops waiting at its deadline: the new file is in place, and the save says so.
TEST_F(ScoreFileFlush, aFlushThatOutlastsTheDeadlineDoesNotHoldUpTheSave) {
    const int flush = flush_;
    std::mutex mutex;
    std::condition_variable changed;
    bool saveEnded = false;
    bool flushHeldUpTheSave = false;
    // The flush waits for the save to end; a save that waited for the flush would wait for good,
    // were it not for this wait's own limit.
    auto slowFlush = [&] {
        std::unique_lock lock(mutex);
        flushHeldUpTheSave = !changed.wait_for(lock, std::chrono::seconds(30), [&] { return saveEnded; });
    };
    const Armed armed({{.call = flush, .error = EACCES}, {.call = flush + 1, .before = slowFlush}});
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
    {
        const std::lock_guard lock(mutex);
        saveEnded = true;
    }
    changed.notify_all();
    AwaitFlushEnd(armed);
    EXPECT_EQ(armed.Made().at(flush + 1), "syncfs");
    EXPECT_FALSE(flushHeldUpTheSave);
    EXPECT_EQ(Read(ScoreFile::FileName), NewBytes);
}

// Between the look at a link and the reading of its target, another user replaces the link with
// their own, which has the removed link's number: the file system hands out the lowest free number,
// so new links are made until one has it.
TEST(ScoreFileLinkCheck, aLinkReplacedBeforeItIsReadIsNotFollowed) {
    if (!PlayerProcess::TestsRunAsRoot()) {
        GTEST_SKIP() << PlayerProcess::NeedsRootRights;
    }
    ScratchDirectory directory;
    fs::create_directory("games");
    Write("games/table.dat", OldBytes);
    Write("victim", Notes);
    fs::create_symlink("table.dat", "games/scores.dat");
    const fs::path file = fs::path("games") / ScoreFile::FileName;
    std::vector<std::string> calls;
    {
        const Armed armed;
        ASSERT_FALSE(ScoreFile::Write(file, Filled("Emil", 40)).has_value());
        calls = armed.Made();
    }
    auto replace = [] {
        struct stat looked {};
        ASSERT_EQ(lstat("games/scores.dat", &looked), 0);
        fs::remove("games/scores.dat");
        for (int made = 0; made < 1000; ++made) {
            const fs::path planted = "games/planted-" + std::to_string(made);
            fs::create_symlink("../victim", planted);
            struct stat status {};
            if (lstat(planted.c_str(), &status) == 0 && status.st_ino == looked.st_ino) {
                ASSERT_EQ(lchown(planted.c_str(), 65533, 65533), 0);
                fs::rename(planted, "games/scores.dat");
                return;
            }
        }
        fs::create_symlink("../victim", "games/scores.dat");
        ASSERT_EQ(lchown("games/scores.dat", 65533, 65533), 0);
    };
    const auto readLink = std::ranges::find(calls, "readlinkat");
    ASSERT_NE(readLink, calls.end());
    std::optional<ScoreFileError> error;
    {
        const Armed armed({{.call = static_cast<int>(readLink - calls.begin()), .before = replace}});
        error = ScoreFile::Write(file, NewTables);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message, "File access denied");
    EXPECT_EQ(Read("victim"), Notes);
    EXPECT_EQ(Read("games/table.dat"), OldBytes);
}

namespace {

// The calls of a save of `NewTables` that nothing disturbs.
std::vector<std::string> CallsOfAWrite() {
    const Armed armed;
    EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
    return armed.Made();
}

int FirstOf(const std::vector<std::string>& calls, const std::string& call) {
    const auto found = std::ranges::find(calls, call);
    EXPECT_NE(found, calls.end()) << call;
    return static_cast<int>(found - calls.begin());
}

void RemoveAll() {
    for (const std::string& name : Listing()) {
        fs::remove(name);
    }
}

struct FirstSaveCase {
    const char* description;
    // The faults, their calls counted from the rename that publishes the new file, and the call
    // each must strike.
    std::vector<std::pair<Fault, std::string>> faults;
};

} // namespace

// What a first save meets on the way to publishing its file, and gets over.
TEST(ScoreFileFirstSave, publishesItsFileWhereTheFileSystemOrANeighbourGetsInTheWay) {
    ScratchDirectory directory;
    const int publish = FirstOf(CallsOfAWrite(), "renameat2");
    const std::vector<FirstSaveCase> cases = {
        {"a file system without such a rename and without hard links",
         {{{.call = 0, .error = EINVAL}, "renameat2"}, {{.call = 1, .error = EPERM}, "linkat"}}},
        {"the temporary file taken away before it is published",
         {{{.call = 0, .before = RemoveAll}, "renameat2"}}},
    };
    for (const FirstSaveCase& c : cases) {
        SCOPED_TRACE(c.description);
        RemoveAll();
        std::vector<Fault> faults;
        for (const auto& [fault, call] : c.faults) {
            faults.push_back(fault);
            faults.back().call += publish;
        }
        std::optional<ScoreFileError> error;
        std::vector<std::string> made;
        {
            const Armed armed(faults);
            error = ScoreFile::Write(ScoreFile::FileName, NewTables);
            made = armed.Made();
        }
        for (const auto& [fault, call] : c.faults) {
            EXPECT_EQ(made.at(publish + fault.call), call);
        }
        EXPECT_FALSE(error.has_value()) << error->Message;
        EXPECT_EQ(Read(ScoreFile::FileName), NewBytes);
        EXPECT_EQ(Listing(), std::vector<std::string>{ScoreFile::FileName});
    }
}

// A file longer than the new content, rewritten in place, keeps none of its old tail.
TEST(ScoreFileInPlace, aLongerFileIsCutToTheNewContent) {
    ScratchDirectory directory;
    Bytes longer = OldBytes;
    longer.insert(longer.end(), 100, 'x');
    Write(ScoreFile::FileName, longer);
    std::optional<ScoreFileError> error;
    {
        const Armed armed({}, true);
        error = ScoreFile::Write(ScoreFile::FileName, NewTables);
    }
    ASSERT_FALSE(error.has_value()) << error->Message;
    EXPECT_EQ(Read(ScoreFile::FileName), NewBytes);
}
