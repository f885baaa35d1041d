#include "fault_injection.h"
#include "score_file.h"
#include "scratch_directory.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace TestFiles;
using FaultInjection::Armed;
using FaultInjection::Effect;
using Kind = FaultInjection::Effect::Kind;

// A power cut keeps what a save flushed and, of the rest, any part: the changes of names that no
// flush of the directory followed may be lost from any one on, and each write that no flush of its
// file followed may be lost or reach the disk in part, a whole sector at a time. A save is recorded call by
// call; for every point where the power may go and every such choice, the folder the disk then holds is
// built, and the next start must read the old tables or the new ones exactly, and the next save must leave
// the folder clean.

namespace {

const HighScoreTables OldTables = Filled("Emil", 40);
const HighScoreTables NewTables = Filled("Neu", 500);
const HighScoreTables NextTables = Filled("Dora", 7);
const Bytes Notes = {'m', 'i', 'n', 'e'};

// The smallest piece a disk writes whole.
constexpr std::size_t Sector = 512;
// A change that reaches the disk whole.
constexpr std::size_t All = SIZE_MAX;

// The folder as the disk holds it: the file each name names, and what each file holds.
struct Folder {
    std::map<std::string, std::uint64_t> names;
    std::map<std::uint64_t, Bytes> files;
    auto operator<=>(const Folder&) const = default;
};

Folder Snapshot() {
    Folder folder;
    for (const std::string& name : Listing()) {
        struct stat status {};
        EXPECT_EQ(stat(name.c_str(), &status), 0);
        folder.names[name] = status.st_ino;
        folder.files[status.st_ino] = Read(name);
    }
    return folder;
}

// A file's number is handed to the next new file once the file is gone: every file made during the
// save gets a number of its own, far above those of the files that were there before.
void NumberNewFiles(std::vector<Effect>& effects) {
    std::map<std::uint64_t, std::uint64_t> current;
    std::uint64_t next = std::uint64_t{1} << 48;
    for (Effect& effect : effects) {
        if (effect.kind == Kind::Create) {
            current[effect.file] = next++;
        }
        if (const auto renumbered = current.find(effect.file); renumbered != current.end()) {
            effect.file = renumbered->second;
        }
    }
}

bool ChangesAName(const Effect& effect) {
    return effect.kind == Kind::Create || effect.kind == Kind::Rename || effect.kind == Kind::Link ||
           effect.kind == Kind::Unlink;
}

bool IsFlush(const Effect& effect) {
    return effect.kind == Kind::FlushFile || effect.kind == Kind::FlushDirectory ||
           effect.kind == Kind::FlushAll;
}

// Whether `flush` makes `effect` last: a file's flush its writes, the directory's its names, and the
// whole file system's everything.
bool Covers(const Effect& flush, const Effect& effect) {
    switch (flush.kind) {
    case Kind::FlushAll:
        return true;
    case Kind::FlushDirectory:
        return ChangesAName(effect);
    case Kind::FlushFile:
        return (effect.kind == Kind::Write || effect.kind == Kind::Truncate) && effect.file == flush.file;
    default:
        return false;
    }
}

// How much of `effect` may reach the disk when nothing made it last: nothing or all of it, and of a
// write also every whole number of sectors in between.
std::vector<std::size_t> Portions(const Effect& effect) {
    if (effect.kind != Kind::Write) {
        return {0, All};
    }
    std::vector<std::size_t> portions = {0};
    for (std::size_t boundary = (effect.offset / Sector + 1) * Sector;
         boundary < effect.offset + effect.bytes.size(); boundary += Sector) {
        portions.push_back(boundary - effect.offset);
    }
    portions.push_back(All);
    return portions;
}

// `portion` is how many bytes of a write reach the disk, and for any other change whether it does.
void Apply(Folder& folder, const Effect& effect, std::size_t portion) {
    if (portion == 0) {
        return;
    }
    switch (effect.kind) {
    case Kind::Create:
        folder.names[effect.name] = effect.file;
        folder.files[effect.file];
        break;
    case Kind::Write: {
        portion = std::min(portion, effect.bytes.size());
        Bytes& bytes = folder.files[effect.file];
        bytes.resize(std::max(bytes.size(), effect.offset + portion));
        std::copy_n(effect.bytes.begin(), portion,
                    bytes.begin() + static_cast<std::ptrdiff_t>(effect.offset));
        break;
    }
    case Kind::Truncate:
        folder.files[effect.file].resize(effect.offset);
        break;
    case Kind::Rename:
    case Kind::Link:
        if (const auto from = folder.names.find(effect.name); from != folder.names.end()) {
            const std::uint64_t file = from->second;
            if (effect.kind == Kind::Rename) {
                folder.names.erase(from);
            }
            folder.names[effect.to] = file;
        }
        break;
    case Kind::Unlink:
        folder.names.erase(effect.name);
        break;
    default:
        break;
    }
}

// Every folder the disk may hold when the power goes after the first `count` effects. The names the
// directory holds on disk are those it held at some moment since it was last flushed: the changes
// of names that no flush followed reach the disk in their order, up to any one of them. Every write
// that no flush followed is lost, kept or kept in part, each on its own. Returns how many ways
// there were.
int CutAfter(const Folder& before, const std::vector<Effect>& effects, std::size_t count,
             std::set<Folder>& folders) {
    std::vector<std::vector<std::size_t>> choices(count);
    std::vector<std::size_t> loose(count, 0); // a name change's place among the unflushed ones, from 1
    std::size_t unflushedNames = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool lasts = std::any_of(effects.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       effects.begin() + static_cast<std::ptrdiff_t>(count),
                                       [&](const Effect& later) { return Covers(later, effects[i]); });
        if (!lasts && ChangesAName(effects[i])) {
            loose[i] = ++unflushedNames;
        }
        choices[i] = lasts || IsFlush(effects[i]) || ChangesAName(effects[i]) ? std::vector<std::size_t>{All}
                                                                              : Portions(effects[i]);
    }
    choices.emplace_back(); // how many of the unflushed name changes reach the disk
    for (std::size_t kept = 0; kept <= unflushedNames; ++kept) {
        choices.back().push_back(kept);
    }
    std::vector<std::size_t> pick(choices.size(), 0);
    for (int ways = 1;; ++ways) {
        Folder folder = before;
        const std::size_t namesKept = choices.back()[pick.back()];
        for (std::size_t i = 0; i < count; ++i) {
            Apply(folder, effects[i], loose[i] > namesKept ? 0 : choices[i][pick[i]]);
        }
        folders.insert(folder);
        std::size_t i = 0;
        while (i < choices.size() && ++pick[i] == choices[i].size()) {
            pick[i++] = 0;
        }
        if (i == choices.size()) {
            return ways;
        }
    }
}

// Builds `folder` in "cut", starts the game there and saves once more.
void CheckNextStart(const Folder& folder, const HighScoreTables& old) {
    fs::remove_all("cut");
    fs::create_directory("cut");
    std::map<std::uint64_t, fs::path> written;
    for (const auto& [name, file] : folder.names) {
        const fs::path path = fs::path("cut") / name;
        if (const auto first = written.find(file); first != written.end()) {
            fs::create_hard_link(first->second, path);
        } else {
            Write(path, folder.files.at(file));
            written[file] = path;
        }
    }
    const fs::path scores = fs::path("cut") / ScoreFile::FileName;
    HighScoreTables loaded{};
    const auto loadError = ScoreFile::Load(scores, loaded);
    EXPECT_FALSE(loadError.has_value()) << loadError->Message;
    EXPECT_TRUE(loaded == old || loaded == NewTables)
        << "the next start reads the old tables or the new ones";
    const auto saveError = ScoreFile::Write(scores, NextTables);
    EXPECT_FALSE(saveError.has_value()) << saveError->Message;
    EXPECT_EQ(Listing("cut"), (std::vector<std::string>{"notes.txt", ScoreFile::FileName}))
        << "the next save leaves nothing of the cut save";
    EXPECT_EQ(Read(scores), Saved(NextTables));
    EXPECT_EQ(Read("cut/notes.txt"), Notes);
}

enum class Path { FirstSave, Replace, InPlace };

struct Cuts {
    int ways = 0;    // every point where the power may go, with every choice of what reaches the disk
    int folders = 0; // the different folders they leave
};

// Records a save on `path` and checks every folder a power cut can leave.
Cuts CheckEveryCut(Path path) {
    Write("notes.txt", Notes);
    if (path != Path::FirstSave) {
        Write(ScoreFile::FileName, Saved(OldTables));
    }
    if (path == Path::Replace) {
        Write(LeftoverName(geteuid()), Notes); // what a save killed earlier left, removed first
    }
    const Folder before = Snapshot();
    std::vector<Effect> effects;
    {
        const Armed armed({}, path == Path::InPlace);
        EXPECT_FALSE(ScoreFile::Write(ScoreFile::FileName, NewTables).has_value());
        effects = armed.Effects();
    }
    EXPECT_EQ(Read(ScoreFile::FileName), Saved(NewTables));
    NumberNewFiles(effects);
    std::set<Folder> folders;
    int ways = 0;
    for (std::size_t count = 0; count <= effects.size(); ++count) {
        ways += CutAfter(before, effects, count, folders);
    }
    const HighScoreTables old = path == Path::FirstSave ? ScoreFile::Defaults() : OldTables;
    for (const Folder& folder : folders) {
        CheckNextStart(folder, old);
    }
    return {ways, static_cast<int>(folders.size())};
}

} // namespace

TEST(PowerCut, theNextStartReadsTheOldTablesOrTheNewOnesAndTheNextSaveCleansUp) {
    ScratchDirectory directory;
    Cuts checked;
    const std::array<std::pair<Path, const char*>, 3> paths = {
        {{Path::FirstSave, "first save"}, {Path::Replace, "replace"}, {Path::InPlace, "rewrite in place"}}};
    for (const auto& [path, what] : paths) {
        SCOPED_TRACE(what);
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        const Cuts cuts = CheckEveryCut(path);
        std::cout << what << ": " << cuts.folders << " crash states checked, from " << cuts.ways << " cuts\n";
        checked.ways += cuts.ways;
        checked.folders += cuts.folders;
    }
    std::cout << "crash states checked: " << checked.folders << ", from " << checked.ways << " cuts\n";
    RecordProperty("CrashStates", checked.folders);
}
