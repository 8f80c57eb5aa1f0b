#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The key/value settings store: string values by key, kept in memory and written to
// `<directory>/settings.json` (one JSON object of string values) when Save() is called.
//
// Save() is atomic and durable: the new contents go to a temporary file in the same directory,
// which is flushed to disk and renamed over the old file, and the directory itself is flushed,
// so a crash at any moment leaves either the old or the new file, never a torn one.
//
// Load() never loses a damaged file: an unreadable, empty, truncated or otherwise invalid
// settings.json is moved aside to settings.json.damaged-N (N counts up; an earlier copy is never
// overwritten), one error naming the file and the problem is logged, and the store starts with
// whatever values could be read. Leftover temporary files of a save that was cut short are
// removed (the store assumes one process owns the directory).
class SettingsStore {
public:
    static constexpr const char* FileName = "settings.json";

    explicit SettingsStore(std::filesystem::path directory);

    // Reads the file, replacing the values in memory. Returns false when the file was damaged
    // (it has then been moved aside and the problem logged); a missing file is a clean, empty
    // store.
    bool Load();
    // Writes every value to disk at once. Returns false (and logs an error naming the file)
    // when the write failed; the previous file is then left as it was.
    bool Save();

    std::string Get(std::string_view key, std::string_view fallback = "") const;
    // The stored value, or null; valid until the key is set or deleted.
    const std::string* Find(std::string_view key) const;
    void Set(std::string_view key, std::string value);
    bool Has(std::string_view key) const;
    // Removes the key; returns whether it was there.
    bool Delete(std::string_view key);
    std::vector<std::string> Keys() const;
    std::size_t Size() const { return values.size(); }

    const std::filesystem::path& Directory() const { return directory; }
    const std::filesystem::path& FilePath() const { return file; }
    // Where the last Load() moved a damaged file; empty when it moved nothing.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy; }

private:
    void RemoveStaleTemporaries() const;
    std::filesystem::path MoveAside(std::string& failure) const;
    bool WriteDurably(const std::string& text);

    std::filesystem::path directory;
    std::filesystem::path file;
    std::filesystem::path damagedCopy;
    std::map<std::string, std::string, std::less<>> values;
    // Set when a damaged file could not be moved aside: saving would then destroy it.
    bool keepDamagedFile = false;
    unsigned temporaryCounter = 0;
};

}  // namespace engine
