/*
 * Turns high score tables into fixed-size records and back, and moves them through C file streams.
 * Write builds all bytes in memory, puts them into a temporary file, flushes that to disk and
 * renames it over the target. Read decodes record by record straight into the caller's tables.
 * System failures pass through ErrorFrom, which picks the words for the player.
 */
#include "score_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ScoreFile {
namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
using Contents = std::array<unsigned char, FileSize>;

// The stream closes itself when the pointer goes out of scope; a failed open gives a null pointer,
// for which fclose is not called.
FilePtr Open(const std::filesystem::path& file, const char* mode) {
    return FilePtr(std::fopen(file.string().c_str(), mode), &std::fclose);
}

// The few failures the player gets in words; any other shows its code.
ScoreFileError ErrorFrom(std::error_code code) {
    if (code == std::errc::no_such_file_or_directory) {
        return {"File not found"};
    }
    if (code == std::errc::too_many_files_open) {
        return {"Too many open files"};
    }
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system) {
        return {"File access denied"};
    }
    if (code == std::errc::no_space_on_device) {
        return {"Disk full"};
    }
    return {"I/O error " + std::to_string(code.value())};
}

// Must run before another library call can change errno. C stream functions may fail without
// setting it, so 0 is reported as a general I/O error.
ScoreFileError LastError() {
    return ErrorFrom(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
}

// Call it after fflush: that hands the stream's buffer to the system, and this asks the system to
// put it on the disk.
bool SyncToDisk(std::FILE* stream) {
#ifdef _WIN32
    return _commit(_fileno(stream)) == 0;
#else
    return fsync(fileno(stream)) == 0;
#endif
}

// The read-only mark is the owner's write bit, not what access() says: root may write anyway.
bool IsReadOnly(const std::filesystem::path& file) {
    std::error_code ignored;
    const auto status = std::filesystem::status(file, ignored);
    // A file that does not exist counts as writable, so a first save can go ahead.
    return std::filesystem::exists(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

Contents Serialize(const HighScoreTables& tables) {
    Contents contents{};
    auto out = contents.begin();
    for (const HighScoreTable& table : tables) {
        for (const HighScoreEntry& entry : table) {
            // Encode's result is a temporary, so just the output position is kept from the copy;
            // it is where the next record starts.
            out = std::ranges::copy(Encode(entry), out).out;
        }
    }
    return contents;
}

std::optional<ScoreFileError> WriteAndSync(const std::filesystem::path& file, const Contents& contents) {
    // Cleared so that LastError cannot report a value left by an earlier call.
    errno = 0;
    FilePtr stream = Open(file, "wb");
    if (!stream) {
        return LastError();
    }
    if (std::fwrite(contents.data(), 1, contents.size(), stream.get()) != contents.size() ||
        std::fflush(stream.get()) != 0 || !SyncToDisk(stream.get())) {
        return LastError();
    }
    // Closed by hand because a close can still report a failed write; release() keeps the pointer
    // from closing the stream a second time.
    if (std::fclose(stream.release()) != 0) {
        return LastError();
    }
    return std::nullopt;
}

} // namespace

Record Encode(const HighScoreEntry& entry) {
    // Zeroed first, so unused name bytes and the filler at 13 to 15 are written as 0.
    Record record{};
    const std::size_t length = std::min(entry.Name.size(), HighScoreEntry::MaxNameLength);
    record[0] = static_cast<unsigned char>(length);
    std::copy_n(entry.Name.begin(), length, record.begin() + 1);
    const auto points = static_cast<std::uint32_t>(entry.Points);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 300 points become 44, 1, 0, 0. The unsigned copy lets negative points
        // keep their bit pattern.
        record[16 + i] = static_cast<unsigned char>(points >> (8 * i));
    }
    return record;
}

HighScoreEntry Decode(const Record& record) {
    const std::size_t length = std::min<std::size_t>(record[0], HighScoreEntry::MaxNameLength);
    std::uint32_t points = 0;
    for (int i = 0; i < 4; ++i) {
        // Widened to unsigned before the shift, so a top byte of 128 or more does not run into a
        // sign bit.
        points |= std::uint32_t{record[16 + i]} << (8 * i);
    }
    return {std::string(record.begin() + 1, record.begin() + 1 + length), static_cast<std::int32_t>(points)};
}

HighScoreTables Defaults() {
    HighScoreTables tables;
    for (HighScoreTable& table : tables) {
        table.fill(HighScoreEntry{std::string(HighScoreEntry::MaxNameLength, '-'), 0});
    }
    return tables;
}

std::optional<ScoreFileError> Read(const std::filesystem::path& file, HighScoreTables& tables) {
    FilePtr stream = Open(file, "rb");
    if (!stream) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < RecordCount; ++i) {
        Record record;
        errno = 0;
        if (std::fread(record.data(), 1, record.size(), stream.get()) != record.size()) {
            // A short file and a failed read both return too few bytes; the end-of-file flag tells
            // them apart.
            return std::feof(stream.get()) ? ScoreFileError{"Read beyond end of file"} : LastError();
        }
        // Undoes the order of Serialize: record 7 is table 7 / 5 = 1, rank 7 % 5 = 2, both counted
        // from 0.
        tables[i / RanksPerLevel][i % RanksPerLevel] = Decode(record);
    }
    return std::nullopt;
}

std::optional<ScoreFileError> Write(const std::filesystem::path& file, const HighScoreTables& tables) {
    // Checked beforehand because a rename can replace a read-only file where the directory allows
    // it.
    if (IsReadOnly(file)) {
        return ErrorFrom(std::make_error_code(std::errc::permission_denied));
    }
    std::filesystem::path temporary = file;
    // Beside the target, so the rename stays within one directory.
    temporary += ".new";
    std::error_code ignored;
    if (auto error = WriteAndSync(temporary, Serialize(tables))) {
        // The result of the clean-up is ignored, so the player hears of the failed write itself.
        std::filesystem::remove(temporary, ignored);
        return error;
    }
    std::error_code renamed;
    // Comes after the flush, so the file's name does not pass to contents that are still on their
    // way to the disk.
    std::filesystem::rename(temporary, file, renamed);
    if (renamed) {
        std::filesystem::remove(temporary, ignored);
        return ErrorFrom(renamed);
    }
    return std::nullopt;
}

} // namespace ScoreFile
