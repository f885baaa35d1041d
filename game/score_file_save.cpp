#include "native_file.h"
#include "score_file.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace ScoreFile {
namespace {

// Another save got there first: its file is now the one to lock and merge into.
const std::error_code TryAgain = std::make_error_code(std::errc::resource_unavailable_try_again);

constexpr const char* TemporarySuffix = ".new";
constexpr std::size_t TemporaryTagLength = 8;

// Follows a chain of links to the file at its end, so that a save replaces that file and every
// link keeps pointing at it.
fs::path ResolveLinks(fs::path file) {
    std::error_code error;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(file, error)); ++hop) {
        const fs::path target = fs::read_symlink(file, error);
        if (error) {
            break;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

fs::path DirectoryOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// "scores.dat.1f3a9c0e.new": a random tag, so that no name can be planted in advance.
fs::path TemporaryName(const fs::path& file) {
    char tag[TemporaryTagLength + 1];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(std::random_device{}()));
    return DirectoryOf(file) / (file.filename().string() + "." + tag + TemporarySuffix);
}

bool IsTemporaryOf(const fs::path& candidate, const fs::path& file) {
    const std::string name = candidate.filename().string();
    const std::string prefix = file.filename().string() + ".";
    const std::string suffix = TemporarySuffix;
    return name.size() == prefix.size() + TemporaryTagLength + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

// Removes the temporary files of saves that were killed. Beside a file that exists only the holder
// of its lock writes one; a first save whose temporary file goes missing here simply tries again.
void RemoveLeftovers(const fs::path& file) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(DirectoryOf(file), error)) {
        std::error_code ignored;
        if (IsTemporaryOf(entry.path(), file) && entry.is_regular_file(ignored) &&
            !entry.is_symlink(ignored)) {
            fs::remove(entry.path(), ignored);
        }
    }
}

NativeFile CreateTemporary(const fs::path& file, fs::path& temporary, std::error_code& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(file);
        NativeFile created = NativeFile::CreateNew(temporary, error);
        if (error != std::errc::file_exists) {
            return created;
        }
    }
    return {};
}

// Writes `contents` to a new temporary file beside `file` and hands it to `publish`; nothing of
// it is left behind when a step fails.
template <typename Publish>
std::error_code WriteBeside(const fs::path& file, NativeFile& fresh, const fs::path& temporary,
                            const Contents& contents, Publish publish) {
    std::error_code error = fresh.Rewrite(contents);
    if (const std::error_code closed = fresh.Close(); !error) {
        error = closed;
    }
    if (!error) {
        error = publish(temporary, file);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

std::error_code SaveNew(const fs::path& file, const Contents& contents) {
    fs::path temporary;
    std::error_code error;
    NativeFile fresh = CreateTemporary(file, temporary, error);
    if (error) {
        return error;
    }
    error = WriteBeside(file, fresh, temporary, contents, PublishDurably);
    // A file of that name appeared, or a save holding its lock took the temporary file for a leftover.
    if (error == std::errc::file_exists || error == std::errc::no_such_file_or_directory) {
        return TryAgain;
    }
    return error;
}

// `current` is the locked file that `file` names.
std::error_code Replace(const fs::path& file, NativeFile& current, const Contents& contents) {
    fs::path temporary;
    std::error_code error;
    NativeFile fresh = CreateTemporary(file, temporary, error);
    if (error) {
        // No file can be made beside it, say in a directory the player may not write.
        return current.Rewrite(contents);
    }
    if (error = fresh.TakePermissionsOf(current); error) {
        fresh = NativeFile();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return error;
    }
    error = WriteBeside(file, fresh, temporary, contents, ReplaceDurably);
    // The platform cannot rename over the file while it is open and locked.
    if (error == std::errc::device_or_resource_busy) {
        return current.Rewrite(contents);
    }
    return error;
}

// One attempt at a save: TryAgain when another save replaced or created the file meanwhile.
std::error_code SaveOnce(const fs::path& file, const Merge& merge) {
    std::error_code error;
    NativeFile current = NativeFile::OpenForWriting(file, error);
    if (error == std::errc::no_such_file_or_directory) {
        return SaveNew(file, Serialize(merge(std::nullopt)));
    }
    if (error || (error = current.Lock())) {
        return error;
    }
    if (!current.IsAt(file)) {
        return TryAgain;
    }
    std::vector<unsigned char> bytes;
    if (error = current.ReadStart(FileSize, bytes); error) {
        return error;
    }
    const Contents contents = Serialize(merge(Parse(bytes)));
    RemoveLeftovers(file);
    return Replace(file, current, contents);
}

std::optional<ScoreFileError> Result(std::error_code error) {
    return error ? std::optional(ErrorFrom(error)) : std::nullopt;
}

} // namespace

std::optional<ScoreFileError> Save(const fs::path& file, const Merge& merge) {
    // Each new attempt means that another save finished meanwhile; only a file that changes
    // under every attempt, which no game does, runs out of them.
    std::error_code error = TryAgain;
    for (int attempt = 0; attempt < 1000 && error == TryAgain; ++attempt) {
        error = SaveOnce(ResolveLinks(file), merge);
    }
    return Result(error);
}

std::optional<ScoreFileError> Write(const fs::path& file, const HighScoreTables& tables) {
    return Save(file, [&](const std::optional<HighScoreTables>&) { return tables; });
}

std::optional<ScoreFileError> Create(const fs::path& file, const HighScoreTables& tables) {
    const std::error_code error = SaveNew(ResolveLinks(file), Serialize(tables));
    return Result(error == TryAgain ? std::error_code{} : error);
}

} // namespace ScoreFile
