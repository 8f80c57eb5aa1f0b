/*
 * Keeps string settings in a map and moves them between memory and one JSON file. Load empties the
 * map, removes leftover temporaries, then reads and parses the file; on a problem it moves the
 * file aside and keeps the string values it got. Save turns the map into text and hands it to
 * WriteDurably, which writes a temporary file and renames it over the real one. The two share
 * keepDamagedFile: once Load has set it, Save refuses until another Load clears it. Set and Delete
 * touch memory only.
 */
#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Both markers are appended to the settings file name. Neither may begin with the other, because
// Load deletes whatever starts with the temporary one and would take the damaged copies along.
constexpr std::string_view TempMarker = ".tmp-";
constexpr std::string_view DamagedMarker = ".damaged-";

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::string StripExceptionTag(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        auto close = what.find("] ");
        if (close != std::string_view::npos)
            what.remove_prefix(close + 2);
    }
    return std::string(what);
}

// Renames without ever replacing an existing entry.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& error) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so nothing can create the target in between. An
    // existing target gives EEXIST, which MoveAside takes as a cue to try the next number.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    error = errno;
    // EINVAL and ENOSYS mean that the file system or the kernel does not support this call, so the
    // code goes on to the check below; any other error is final.
    if (error != EINVAL && error != ENOSYS)
        return false;
#endif
    // The file system cannot rename exclusively: check first (one process owns the directory).
    std::error_code ec;
    if (fs::exists(to, ec)) {
        error = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = errno;
    return false;
}

// write may take fewer bytes than asked or be interrupted by a signal, hence the loop: if 4 of 10
// bytes go out, the next call gets data + 4 and size 6. On failure errno still holds the cause for
// the caller.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore(fs::path dir)
    : directory(std::move(dir)), file(directory / FileName) {}

std::string SettingsStore::Get(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    return it == values.end() ? std::string(fallback) : it->second;
}

const std::string* SettingsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void SettingsStore::Set(std::string_view key, std::string value) {
    // The map's std::less<> lets find take the string_view, so a key string is built only for a
    // new entry.
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

bool SettingsStore::Has(std::string_view key) const {
    return values.find(key) != values.end();
}

bool SettingsStore::Delete(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    // The map iterates in sorted order, so keys come out by byte value, not in the order they were
    // set. Save writes them in the same order.
    for (const auto& [k, v] : values)
        keys.push_back(k);
    return keys;
}

void SettingsStore::RemoveStaleTemporaries() const {
    std::error_code ec;
    const std::string prefix = std::string(FileName) + std::string(TempMarker);
    // A directory that does not exist sets ec and the loop never runs. Removal uses a separate
    // error code, so one file that cannot be deleted does not end the scan.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (name.rfind(prefix, 0) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

fs::path SettingsStore::MoveAside(std::string& failure) const {
    // Tries damaged-1, damaged-2 and so on until a name is free: with 1 and 2 taken, the file
    // becomes settings.json.damaged-3. An error other than a taken name ends the search, with
    // failure set and an empty path returned.
    for (int n = 1; n < 100000; ++n) {
        fs::path target = file;
        target += std::string(DamagedMarker) + std::to_string(n);
        int error = 0;
        if (RenameNoReplace(file, target, error))
            return target;
        if (error != EEXIST && error != ENOTEMPTY) {
            failure = ErrnoText(error);
            return {};
        }
    }
    failure = "too many damaged copies";
    return {};
}

bool SettingsStore::Load() {
    // Everything in memory is dropped first, unsaved changes included, so the state afterwards
    // describes this read alone.
    values.clear();
    damagedCopy.clear();
    keepDamagedFile = false;
    RemoveStaleTemporaries();

    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is gone does not count as a
    // missing file; it fails the regular-file test below and is moved aside.
    fs::file_status status = fs::symlink_status(file, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return true;

    std::string problem;
    std::string text;
    if (!fs::is_regular_file(file, ec)) {
        problem = "it is not a regular file";
    } else {
        FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) {
            problem = "cannot be opened for reading (" + ErrnoText(errno) + ")";
        } else {
            char buffer[65536];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            // fread returns 0 both at the end of the file and on an error; ferror tells the two
            // apart.
            if (std::ferror(f))
                problem = "read failed (" + ErrnoText(errno) + ")";
            std::fclose(f);
        }
    }

    if (problem.empty()) {
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            problem = "the file is empty";
        } else {
            nlohmann::json doc;
            try {
                doc = nlohmann::json::parse(text);
            } catch (const nlohmann::json::parse_error& e) {
                problem = "not valid JSON (" + StripExceptionTag(e.what()) + ")";
            }
            // After a parse error doc is still null, so testing problem first keeps that message
            // from being replaced by one about the type.
            if (problem.empty() && !doc.is_object()) {
                problem = std::string("the top level is ") + doc.type_name() +
                          ", not an object of strings";
            } else if (problem.empty()) {
                std::vector<std::string> bad;
                for (auto it = doc.begin(); it != doc.end(); ++it) {
                    if (it->is_string()) {
                        // Good values are kept even when others are bad: {"a":"x","b":1} loads a,
                        // lists b as bad and still counts as damaged.
                        values.emplace(it.key(), it->get<std::string>());
                    } else {
                        bad.push_back(it.key());
                    }
                }
                if (!bad.empty()) {
                    problem = std::to_string(bad.size()) + " value(s) are not strings (";
                    // Names at most five keys: two give ("a", "b"), while seven give the first
                    // five followed by ", ...)".
                    for (size_t i = 0; i < bad.size() && i < 5; ++i) {
                        problem += (i ? ", \"" : "\"") + bad[i] + "\"";
                    }
                    problem += bad.size() > 5 ? ", ...)" : ")";
                }
            }
        }
    }
    if (problem.empty())
        return true;

    std::string failure;
    damagedCopy = MoveAside(failure);
    std::string kept = values.empty()
                           ? std::string("an empty store")
                           : std::to_string(values.size()) + " value(s) that could be read";
    if (damagedCopy.empty()) {
        keepDamagedFile = true;
        Log::Error("Settings store " + file.string() + " is damaged: " + problem +
                   "; it could not be moved aside (" + failure +
                   "), so it will not be overwritten; starting with " + kept);
    } else {
        Log::Error("Settings store " + file.string() + " is damaged: " + problem +
                   "; moved it to " + damagedCopy.string() + " and started with " + kept);
    }
    // The store can be used even after false: whatever could be read is in values, and Save works
    // unless keepDamagedFile is set.
    return false;
}

bool SettingsStore::Save() {
    if (keepDamagedFile) {
        Log::Error("Settings store " + file.string() +
                   " not saved: the damaged file there could not be moved aside");
        return false;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("Settings store " + file.string() + " not saved: cannot create " +
                   directory.string() + " (" + ec.message() + ")");
        return false;
    }

    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values)
        doc[k] = v;
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::type_error&) {
        // Only invalid UTF-8 makes the dump fail; keep everything else rather than nothing.
        Log::Error("Settings store " + file.string() +
                   ": a value is not valid UTF-8; its bad bytes are saved as U+FFFD");
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';
    return WriteDurably(text);
}

bool SettingsStore::WriteDurably(const std::string& text) {
    fs::path temp;
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += std::string(TempMarker) + std::to_string(::getpid()) + "-" +
                std::to_string(++temporaryCounter);
        // O_EXCL makes open fail rather than reuse a file, so a taken name moves on to the next
        // counter value: for process 41 the names end in .tmp-41-1, .tmp-41-2 and so on. Any other
        // error stops the loop.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }

    // For failures once the temporary exists, which it removes. The error number is passed in
    // because close and unlink can change errno.
    auto fail = [&](const std::string& step, int error) {
        ::unlink(temp.c_str());
        Log::Error("Settings store " + file.string() + " not saved: " + step + " failed (" +
                   ErrnoText(error) + ")");
        return false;
    };

    if (fd < 0) {
        Log::Error("Settings store " + file.string() + " not saved: creating " + temp.string() +
                   " failed (" + ErrnoText(openError) + ")");
        return false;
    }
    if (!WriteAll(fd, text.data(), text.size())) {
        int error = errno;
        ::close(fd);
        return fail("writing " + temp.string(), error);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on a file
    // with missing contents.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail("flushing " + temp.string(), error);
    }
    // Some file systems report a delayed write error only at close, so its result decides whether
    // the rename may go ahead.
    if (::close(fd) != 0)
        return fail("closing " + temp.string(), errno);
    if (std::rename(temp.c_str(), file.c_str()) != 0)
        return fail("renaming", errno);

    // The rename is durable only once the directory entry is on disk.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on false no longer means that the old file is still in place: the rename has
    // happened, and only its durability is unconfirmed.
    if (dirFd < 0) {
        Log::Error("Settings store " + file.string() + ": saved, but flushing the directory " +
                   "failed (" + ErrnoText(errno) + ")");
        return false;
    }
    bool synced = ::fsync(dirFd) == 0;
    // Read before close can change it; the value matters only when synced is false.
    int error = errno;
    ::close(dirFd);
    if (!synced) {
        Log::Error("Settings store " + file.string() + ": saved, but flushing the directory " +
                   "failed (" + ErrnoText(error) + ")");
        return false;
    }
    return true;
}

}  // namespace engine
