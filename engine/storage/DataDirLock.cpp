#include "engine/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

DataDirLock::DataDirLock(std::filesystem::path dir)
    : directory(std::move(dir)), file(directory / FileName) {}

DataDirLock::~DataDirLock() {
    if (fd >= 0)
        ::close(fd);  // the lock goes with the descriptor
}

bool DataDirLock::Acquire(std::string& error) {
    heldElsewhere = false;
    if (fd >= 0)
        return true;
    // Not a link to follow, not a new file for a second copy: O_NOFOLLOW, and a refused lock
    // leaves the file as it was.
    int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        char text[32] = {};
        ssize_t n = ::pread(opened, text, sizeof text - 1, 0);
        ::close(opened);
        if (lockError != EWOULDBLOCK) {
            error = "cannot lock " + file.string() + ": " + std::strerror(lockError);
            return false;
        }
        heldElsewhere = true;
        long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        error = "the data directory " + directory.string() + " is in use by " +
                (pid > 0 ? "process " + std::to_string(pid) : std::string("another process")) +
                " (it holds " + file.string() + ")";
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(opened, 0) != 0 ||
        ::pwrite(opened, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the name of its owner is missing.
    }
    fd = opened;
    return true;
}

}  // namespace engine
