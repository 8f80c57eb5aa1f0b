#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One process owns a data directory at a time: an exclusive lock on <directory>/helixlab.lock,
// held from Acquire until the object is destroyed (or the process ends, however it ends). The
// file holds the owner's process id, so that a second copy can say who holds it. A refused
// Acquire changes nothing on disk.
class DataDirLock {
public:
    static constexpr const char* FileName = "helixlab.lock";

    explicit DataDirLock(std::filesystem::path directory);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock. False when another process holds it (`error` names that process and the
    // directory, and HeldElsewhere() is true) or the lock file cannot be opened.
    bool Acquire(std::string& error);
    bool HeldElsewhere() const { return heldElsewhere; }
    const std::filesystem::path& FilePath() const { return file; }

private:
    std::filesystem::path directory;
    std::filesystem::path file;
    int fd = -1;
    bool heldElsewhere = false;
};

}  // namespace engine
