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
// The last good file is kept beside it as settings.json.bak: a save first links the file it
// replaces there, when that file was read cleanly or written by this store.
//
// Load() never loses a damaged file: an empty, truncated or otherwise invalid settings.json is
// moved aside to settings.json.damaged-N (N counts up; an earlier copy is never overwritten), one
// error naming the file and the problem is logged, and the store starts with whatever values could
// be read: the members before the fault and every later line that holds one whole member (the
// file is written one member a line). Keys it lost are taken from the backup, when that can be
// read. A key given twice keeps its first value; each later one is kept under "<key>.damaged-N".
// A file that cannot be read for lack of permission is left as it is: Load logs it, ReadError()
// names it and Save refuses, so that nothing replaces it.
//
// A settings.json that is a symbolic link is read and written through the link: the temporary
// file, the backup and damaged copies go beside the file it names.
//
// Leftover temporary files of a save that was cut short are removed: whoever uses the store holds
// the directory's lock (DataDirLock) first.
class SettingsStore {
public:
    static constexpr const char* FileName = "settings.json";
    static constexpr const char* BackupSuffix = ".bak";

    explicit SettingsStore(std::filesystem::path directory);

    // Reads the file, replacing the values in memory. Returns false when the file was damaged
    // (it has then been moved aside and the problem logged) or could not be read at all; a
    // missing file is a clean, empty store.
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
    // Set by Load() when the file or its backup could not be read for lack of permission (or
    // another read error that is no damage): the error, naming the file. Nothing was touched and
    // Save() refuses.
    const std::string& ReadError() const { return readError; }
    // Where the backup lives (beside the file the store writes).
    std::filesystem::path BackupPath() const;
    // The keys the last Load() took from the backup because the file had lost them.
    const std::vector<std::string>& RestoredKeys() const { return restoredKeys; }
    // A value of the backup as the last Load() read it, or null (no backup, or none readable).
    const std::string* FindInBackup(std::string_view key) const;

    // The first "<key>.damaged-N" not yet used.
    std::string FreeDamagedKey(std::string_view key) const;

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    void RemoveStaleTemporaries() const;
    // The file the store reads and writes: settings.json, or what it links to.
    std::filesystem::path Target() const;
    std::filesystem::path MoveAside(const std::filesystem::path& target,
                                    std::string& failure) const;
    bool WriteDurably(const std::filesystem::path& target, const std::string& text);
    void KeepBackupOf(const std::filesystem::path& target);

    std::filesystem::path directory;
    std::filesystem::path file;
    std::filesystem::path damagedCopy;
    Values values;
    Values backup;
    std::vector<std::string> restoredKeys;
    std::string readError;
    // Set when a damaged file could not be moved aside: saving would then destroy it.
    bool keepDamagedFile = false;
    // The file on disk was read cleanly or written here: the next save keeps it as the backup.
    bool fileIsGood = false;
    bool backupWarned = false;
    unsigned temporaryCounter = 0;
};

}  // namespace engine
