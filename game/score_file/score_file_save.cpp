#include "native_directory.h"
#include "score_file.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace ScoreFile {
namespace {

// Another save got there first: its file is now the one to lock and merge into.
const std::error_code TryAgain = std::make_error_code(std::errc::resource_unavailable_try_again);
const std::error_code Busy = std::make_error_code(std::errc::device_or_resource_busy);
// Someone else took the new file away from its name before it was published.
const std::error_code TakenAway = std::make_error_code(std::errc::operation_canceled);

constexpr const char* TemporarySuffix = ".new";

// Each temporary file can be taken away by a neighbour where others may move names, and stays the
// player's wherever they put it: a save tries a handful of names, not as many as its deadline allows.
constexpr int NamesPerSave = 5;

// Set once a temporary file of the player's was taken away: it stays wherever it was put. From then
// on no save of this run makes another where others may move names, so that such a neighbour costs
// the player one file, not one with every save.
std::atomic<bool> temporaryTakenAway{false};

// What a save may still spend over all its attempts.
struct Budget {
    NativeFile::Deadline deadline;
    int names = NamesPerSave;
};

std::string Tagged(const std::string& name, unsigned tag) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", tag);
    return name + "." + text + TemporarySuffix;
}

// "scores.dat.1f3a9c0e.new": a random tag, so that no name can be planted in advance.
std::string TemporaryName(const std::string& name) {
    return Tagged(name, static_cast<unsigned>(std::random_device{}()));
}

// "scores.dat.000003e9.new": the name that a save tries first, tagged with the player's number. Only
// the player's saves write a file of that name, so one found by the holder of the file's lock is the
// leftover of a save that was killed, or of a first save still under way, which then starts again;
// no folder has to be listed to find it: the cost of a save does not grow with other users' files.
std::string LeftoverName(const std::string& name) {
    return Tagged(name, NativeDirectory::PlayerNumber());
}

void RemoveLeftover(const NativeDirectory& directory, const std::string& leftover) {
    if (directory.IsOwnFile(leftover)) {
        (void)directory.Remove(leftover);
    }
}

// Tries the leftover's name, then random names while something has the name tried, as long as the
// budget lasts; Busy when none can be had.
NativeFile CreateTemporary(const NativeDirectory& directory, const std::string& name, Budget& budget,
                           NativeDirectory::Visibility visibility, std::string& temporary,
                           std::error_code& error) {
    if (temporaryTakenAway && directory.OthersMayMoveNames()) {
        error = Busy;
        return {};
    }
    for (temporary = LeftoverName(name); budget.names > 0; temporary = TemporaryName(name)) {
        --budget.names;
        NativeFile created = directory.CreateNew(temporary, visibility, error);
        if (error != std::errc::file_exists) {
            return created;
        }
    }
    error = Busy;
    return {};
}

// Writes `contents` into the new temporary file and hands it to `publish`; nothing of it is left
// behind when a step fails, unless someone took it away. Once `publish` succeeded the new file is in
// place, and so the save is: the flush that follows may fail or outlast the deadline, but a save
// reported as failed would be made again, and its entry placed twice.
template <typename Publish>
std::error_code WriteBeside(const NativeDirectory& directory, const std::string& name, NativeFile& fresh,
                            const std::string& temporary, const Contents& contents,
                            NativeFile::Deadline deadline, Publish publish) {
    std::error_code error = fresh.Rewrite(contents);
    if (!error) {
        error = publish(fresh, temporary, name);
    }
    if (!error) {
        directory.Flush(fresh, deadline);
    } else if (directory.Holds(temporary, fresh)) {
        (void)directory.Remove(temporary);
    } else if (error == std::errc::no_such_file_or_directory && fresh.HasName()) {
        temporaryTakenAway = true;
        return TakenAway;
    }
    return error;
}

std::error_code SaveNew(const NativeDirectory& directory, const std::string& name, const Contents& contents,
                        Budget& budget) {
    std::string temporary;
    std::error_code error;
    // No lock is held yet, so another window of the player's may be making the file just now: the
    // second to come takes a random name. A first save that is killed leaves the name that the next
    // replace cleans up.
    NativeFile fresh =
        CreateTemporary(directory, name, budget, NativeDirectory::Visibility::Usual, temporary, error);
    if (error) {
        return error;
    }
    error = WriteBeside(directory, name, fresh, temporary, contents, budget.deadline,
                        [&](const NativeFile& file, const std::string& from, const std::string& to) {
                            return directory.Publish(file, from, to);
                        });
    // A file of that name appeared, or the temporary file was removed meanwhile.
    if (error == std::errc::file_exists || error == std::errc::no_such_file_or_directory) {
        return TryAgain;
    }
    return error;
}

// Where no file can be made beside it, the file itself takes the new bytes: only the player's own
// file, still the one locked and read, so that nothing else changes, and with the old bytes written
// back when that fails.
std::error_code RewriteInPlace(const NativeDirectory& directory, const std::string& name, NativeFile& current,
                               const std::vector<unsigned char>& old, const Contents& contents) {
    if (!directory.MayRewriteInPlace(name, current)) {
        return std::make_error_code(std::errc::permission_denied);
    }
    const std::error_code error = current.Rewrite(contents);
    if (error) {
        (void)current.Rewrite(old);
    }
    return error;
}

bool RefusesNewFiles(std::error_code error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

// `current` is the locked file that `name` names, and `old` its first 300 bytes.
std::error_code Replace(const NativeDirectory& directory, const std::string& name, NativeFile& current,
                        const std::vector<unsigned char>& old, const Contents& contents, Budget& budget) {
    RemoveLeftover(directory, LeftoverName(name));
    std::string temporary;
    std::error_code error;
    NativeFile fresh =
        CreateTemporary(directory, name, budget, NativeDirectory::Visibility::Private, temporary, error);
    if (RefusesNewFiles(error)) {
        return RewriteInPlace(directory, name, current, old, contents);
    }
    if (error) {
        return error;
    }
    if ((error = fresh.TakePermissionsOf(current))) {
        fresh = NativeFile();
        (void)directory.Remove(temporary);
        return error;
    }
    error = WriteBeside(directory, name, fresh, temporary, contents, budget.deadline,
                        [&](const NativeFile& file, const std::string& from, const std::string& to) {
                            return directory.Replace(file, from, to, current);
                        });
    // Someone holds the file open so that no rename can replace it.
    if (error == Busy) {
        return RewriteInPlace(directory, name, current, old, contents);
    }
    return error;
}

// One attempt at a save: TryAgain when another save replaced or created the file meanwhile.
std::error_code SaveOnce(const fs::path& file, const Merge& merge, Budget& budget) {
    std::string name;
    std::error_code error;
    const NativeDirectory directory = NativeDirectory::Of(file, name, error);
    if (error) {
        return error;
    }
    NativeFile current = directory.OpenForWriting(name, error);
    if (error == std::errc::no_such_file_or_directory) {
        return SaveNew(directory, name, Serialize(merge(std::nullopt)), budget);
    }
    if (error || (error = current.Lock(budget.deadline))) {
        return error;
    }
    if (!directory.Holds(name, current)) {
        return TryAgain;
    }
    std::vector<unsigned char> old;
    if ((error = current.ReadStart(FileSize, old))) {
        return error;
    }
    const Contents contents = Serialize(merge(Parse(old)));
    return Replace(directory, name, current, old, contents, budget);
}

std::optional<ScoreFileError> Result(std::error_code error) {
    return error ? std::optional(ErrorFrom(error)) : std::nullopt;
}

// Makes the file unless something already has its name, which another window may have made
// meanwhile; no error when a file is there at the end, whoever made it.
std::error_code CreateOnce(const fs::path& file, const Contents& contents, Budget& budget) {
    std::string name;
    std::error_code error;
    const NativeDirectory directory = NativeDirectory::Of(file, name, error);
    if (!error && directory.Has(name)) {
        return {};
    }
    return error ? error : SaveNew(directory, name, contents, budget);
}

// Each new attempt means that another process replaced or made the file meanwhile. One deadline
// holds for all of them, since a neighbour can make every attempt wait for a lock; a temporary file
// taken away ends the save, which would otherwise leave one behind with every attempt.
template <typename Step> std::error_code Repeat(Step step) {
    Budget budget{std::chrono::steady_clock::now() + Patience};
    std::error_code error = step(budget);
    while (error == TryAgain) {
        if (std::chrono::steady_clock::now() >= budget.deadline) {
            return Busy;
        }
        error = step(budget);
    }
    return error == TakenAway ? Busy : error;
}

} // namespace

std::optional<ScoreFileError> Save(const fs::path& file, const Merge& merge) {
    return Result(Repeat([&](Budget& budget) { return SaveOnce(file, merge, budget); }));
}

std::optional<ScoreFileError> Write(const fs::path& file, const HighScoreTables& tables) {
    return Save(file, [&](const std::optional<HighScoreTables>&) { return tables; });
}

std::optional<ScoreFileError> Create(const fs::path& file, const HighScoreTables& tables) {
    const Contents contents = Serialize(tables);
    return Result(Repeat([&](Budget& budget) { return CreateOnce(file, contents, budget); }));
}

} // namespace ScoreFile
