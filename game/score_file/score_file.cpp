/*
 * Converts high score tables to and from their 300 bytes and reads them at the start of the game.
 * Load creates a default file where the name is free and then goes through Read, which opens the
 * file by its directory and fetches the bytes. Parse and Read share DecodeRecords but treat short
 * input differently: Parse gives nothing, while Read keeps the whole records and reports an error.
 */
#include "score_file.h"
#include "native_directory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ScoreFile {

Record Encode(const HighScoreEntry& entry) {
    Record record{};
    // A longer name is cut here, so it cannot run into the filler or the points.
    const std::size_t length = std::min(entry.Name.size(), HighScoreEntry::MaxNameLength);
    record[0] = static_cast<unsigned char>(length);
    std::copy_n(entry.Name.begin(), length, record.begin() + 1);
    const auto points = static_cast<std::uint32_t>(entry.Points);
    for (int i = 0; i < 4; ++i) {
        // Byte i carries bits 8 * i and up, whatever the machine's byte order: 1000 points become
        // 232, 3, 0, 0.
        record[16 + i] = static_cast<unsigned char>(points >> (8 * i));
    }
    return record;
}

HighScoreEntry Decode(const Record& record) {
    // Limited before use, so a damaged length byte cannot pull filler or points into the name.
    const std::size_t length = std::min<std::size_t>(record[0], HighScoreEntry::MaxNameLength);
    std::uint32_t points = 0;
    for (int i = 0; i < 4; ++i) {
        points |= std::uint32_t{record[16 + i]} << (8 * i);
    }
    return {std::string(record.begin() + 1, record.begin() + 1 + length), static_cast<std::int32_t>(points)};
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
    if (code == std::errc::device_or_resource_busy) {
        return {"File in use"};
    }
    return {"I/O error " + std::to_string(code.value())};
}

Contents Serialize(const HighScoreTables& tables) {
    Contents contents{};
    auto out = contents.begin();
    for (const HighScoreTable& table : tables) {
        for (const HighScoreEntry& entry : table) {
            const Record record = Encode(entry);
            // The copy returns the position after the record, and fifteen records of 20 bytes fill
            // the array exactly.
            out = std::copy(record.begin(), record.end(), out);
        }
    }
    return contents;
}

namespace {

// Takes the whole records at the start of `bytes` into their places in `tables`, the file's first
// RecordCount at most.
void DecodeRecords(std::span<const unsigned char> bytes, HighScoreTables& tables) {
    // An incomplete record at the end is left out: 50 bytes hold records 0 and 1, and record 2
    // would need 60.
    for (std::size_t i = 0; i < RecordCount && (i + 1) * RecordSize <= bytes.size(); ++i) {
        Record record;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * RecordSize), RecordSize, record.begin());
        // Five records to a table: record 14, the last, goes to table 2, rank 4, both counted from
        // 0.
        tables[i / RanksPerLevel][i % RanksPerLevel] = Decode(record);
    }
}

} // namespace

std::optional<HighScoreTables> Parse(std::span<const unsigned char> bytes) {
    // With this length assured, DecodeRecords fills all fifteen entries; bytes beyond the first
    // 300 are ignored.
    if (bytes.size() < FileSize) {
        return std::nullopt;
    }
    HighScoreTables tables;
    DecodeRecords(bytes, tables);
    return tables;
}

HighScoreTables Defaults() {
    HighScoreTables tables;
    for (HighScoreTable& table : tables) {
        table.fill(HighScoreEntry{std::string(HighScoreEntry::MaxNameLength, '-'), 0});
    }
    return tables;
}

std::optional<ScoreFileError> Read(const std::filesystem::path& file, HighScoreTables& tables) {
    std::string name;
    std::error_code error;
    const NativeDirectory directory = NativeDirectory::Of(file, name, error);
    // Another user's link is named as such; any other file that cannot be opened is passed over.
    if (error == std::errc::permission_denied) {
        return ErrorFrom(error);
    }
    // An earlier error skips the opening and keeps its value, so the check below covers both
    // steps. Permission denied by the opening itself also ends there, without a message.
    NativeFile opened = error ? NativeFile() : directory.OpenForReading(name, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    error = opened.ReadStart(FileSize, bytes);
    // Decoded before the error is looked at, so entries that arrived ahead of a failure still
    // reach the tables.
    DecodeRecords(bytes, tables);
    if (error) {
        return ErrorFrom(error);
    }
    return bytes.size() < FileSize ? std::optional(ScoreFileError{"Read beyond end of file"}) : std::nullopt;
}

std::optional<ScoreFileError> Load(const std::filesystem::path& file, HighScoreTables& tables) {
    std::string name;
    std::error_code error;
    const NativeDirectory directory = NativeDirectory::Of(file, name, error);
    // Create returns a value when it fails. After a success, or when the directory could not be
    // reached, Read follows and decides what to report.
    if (!error && !directory.Has(name) && Create(file, Defaults())) {
        return std::nullopt; // a file that cannot be created is skipped without a word
    }
    return Read(file, tables);
}

} // namespace ScoreFile
