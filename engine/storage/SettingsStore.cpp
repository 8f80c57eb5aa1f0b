/*
 * Holds string settings in a sorted in-memory map and moves them between that map and a JSON file.
 * Load resets its state, reads the file and its backup as text, has StoreFileReader split them
 * into members, and on damage fills the gaps from the backup and renames the bad file. Save turns
 * the map into text, may link the old file as the backup, and then swaps in a flushed temporary by
 * rename. What Load leaves in readError, keepDamagedFile and fileIsGood decides whether a later
 * Save may write and whether it may refresh the backup, so Load should come first.
 */
#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/StoreFileReader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Both the names of new temporaries and the prefix RemoveStaleTemporaries looks for are built from
// this, so leftovers under a changed marker would no longer be swept.
constexpr std::string_view TempMarker = ".tmp-";
// Marks damaged files on disk and also the keys under which repeated members are kept in memory.
constexpr std::string_view DamagedMarker = ".damaged-";

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Renames without ever replacing an existing entry.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& error) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step here; an existing name gives EEXIST, which
    // MoveAside takes as a cue to try the next number.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    error = errno;
    // EINVAL and ENOSYS mean that the exclusive rename itself is unsupported, so these two fall
    // through to the check below; other errors are final.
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

// A single write may take fewer bytes than asked: if 4096 of 10000 are accepted, the loop goes on
// with the remaining 5904. On failure errno is left for the caller to read.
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

// The members are initialised in the order the header declares them, so directory has to stay
// declared before file, which is built from it.
SettingsStore::SettingsStore(fs::path dir)
    : directory(std::move(dir)), file(directory / FileName) {}

std::string SettingsStore::Get(std::string_view key, std::string_view fallback) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string first.
    auto it = values.find(key);
    return it == values.end() ? std::string(fallback) : it->second;
}

const std::string* SettingsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Changes memory only; the file keeps its old value until Save runs. The key is copied into a
// string just when it is new.
void SettingsStore::Set(std::string_view key, std::string value) {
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

// Returns copies in the map's sorted order, so a caller may set or delete keys while walking the
// result.
std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [k, v] : values)
        keys.push_back(k);
    return keys;
}

// Matches temporaries of any process id, including the "bak-" ones, so it must not run while
// another process is saving to the same directory.
void SettingsStore::RemoveStaleTemporaries() const {
    const fs::path target = Target();
    std::error_code ec;
    const std::string prefix = target.filename().string() + std::string(TempMarker);
    // A directory that is absent or unreadable sets ec, which ends the sweep quietly; there is
    // then nothing to clean up or no way to do it.
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Tests the start of the name: "settings.json.tmp-41-1" matches, while "settings.json.bak"
        // and the damaged copies do not.
        if (name.rfind(prefix, 0) == 0) {
            // A separate error code keeps one failed removal from ending the loop, whose condition
            // watches ec.
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

fs::path SettingsStore::Target() const {
    fs::path at = file;
    // A chain of links ends in the file; a loop gives up where it stands.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        // symlink_status looks at the link itself rather than what it points to. A path that does
        // not exist also stops here, so a dangling link yields the missing file's name, ready for
        // Save to create.
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec)
            break;
        fs::path next = fs::read_symlink(at, ec);
        if (ec)
            break;
        // A relative link counts from the folder of the link: "/data/settings.json" pointing to
        // "../shared/s.json" becomes "/data/../shared/s.json".
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

fs::path SettingsStore::BackupPath() const {
    fs::path backupFile = Target();
    // Appends to the file name itself; the / operator would make the suffix a separate path
    // component.
    backupFile += BackupSuffix;
    return backupFile;
}

const std::string* SettingsStore::FindInBackup(std::string_view key) const {
    auto it = backup.find(key);
    return it == backup.end() ? nullptr : &it->second;
}

// Looks at the values in memory, not at the backup. With "a.damaged-1" already present, key "a"
// yields "a.damaged-2".
std::string SettingsStore::FreeDamagedKey(std::string_view key) const {
    for (int n = 1;; ++n) {
        std::string candidate = std::string(key) + std::string(DamagedMarker) + std::to_string(n);
        if (!Has(candidate))
            return candidate;
    }
}

// Returns the new path, or an empty path with the reason in failure. Load relies on the empty path
// to know that the damaged file is still in place.
fs::path SettingsStore::MoveAside(const fs::path& target, std::string& failure) const {
    for (int n = 1; n < 100000; ++n) {
        fs::path aside = target;
        aside += std::string(DamagedMarker) + std::to_string(n);
        int error = 0;
        if (RenameNoReplace(target, aside, error))
            return aside;
        // A taken number moves on to the next one; an error of another kind would repeat for each
        // number, so it ends the search.
        if (error != EEXIST && error != ENOTEMPTY) {
            failure = ErrnoText(error);
            return {};
        }
    }
    failure = "too many damaged copies";
    return {};
}

namespace {

// Load treats NotAFile as damage and tries to move the entry aside, whereas Denied and Failed
// leave the settings file alone and block saving. For the backup, just Denied stops the load.
enum class ReadOutcome { Missing, Read, NotAFile, Denied, Failed };

// Reads a whole file; a lack of permission is told apart from damage.
ReadOutcome ReadWhole(const fs::path& path, std::string& text, std::string& problem) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Tested before ec, because a missing file can set ec as well and would otherwise be reported
    // as a read error.
    if (status.type() == fs::file_type::not_found) {
        // A dangling link is a missing file, written anew through the link.
        return ReadOutcome::Missing;
    }
    if (ec) {
        problem = "cannot be examined (" + ec.message() + ")";
        return ec.value() == EACCES || ec.value() == EPERM ? ReadOutcome::Denied
                                                           : ReadOutcome::Failed;
    }
    // Checked before opening, since opening a pipe, for example, could block until a writer
    // appears.
    if (status.type() != fs::file_type::regular) {
        problem = "it is not a regular file";
        return ReadOutcome::NotAFile;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        const int error = errno;
        problem = "cannot be opened for reading (" + ErrnoText(error) + ")";
        return error == EACCES || error == EPERM ? ReadOutcome::Denied : ReadOutcome::Failed;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell a
    // complete read from a broken one.
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(f);
    if (failed) {
        problem = "read failed (" + ErrnoText(error) + ")";
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

}  // namespace

bool SettingsStore::Load() {
    values.clear();
    backup.clear();
    restoredKeys.clear();
    readError.clear();
    damagedCopy.clear();
    keepDamagedFile = false;
    fileIsGood = false;

    const fs::path target = Target();
    std::string text, problem;
    const ReadOutcome outcome = ReadWhole(target, text, problem);
    // Leaves before anything on disk is touched; the non-empty readError then makes Save refuse.
    if (outcome == ReadOutcome::Denied || outcome == ReadOutcome::Failed) {
        readError = "Settings store " + target.string() + " " + problem;
        Log::Error(readError + "; it is left as it is and nothing is saved over it");
        return false;
    }

    // The backup is read now too, so that a store that cannot be read whole touches nothing.
    std::string backupText, backupProblem;
    const fs::path backupFile = BackupPath();
    const ReadOutcome backupOutcome = ReadWhole(backupFile, backupText, backupProblem);
    if (backupOutcome == ReadOutcome::Denied) {
        readError = "Settings store backup " + backupFile.string() + " " + backupProblem;
        Log::Error(readError + "; it is left as it is and nothing is saved");
        return false;
    }
    RemoveStaleTemporaries();
    if (backupOutcome == ReadOutcome::Read) {
        StoreFileContents contents = StoreFileReader::Read(backupText);
        // A backup with any problem is dropped whole, even if some of its members could be
        // recovered.
        if (contents.problem.empty()) {
            for (auto& [key, value] : contents.members)
                backup.emplace(std::move(key), std::move(value));
        } else {
            Log::Warning("Settings store backup " + backupFile.string() +
                         " cannot be used: " + contents.problem);
        }
    } else if (backupOutcome != ReadOutcome::Missing) {
        Log::Warning("Settings store backup " + backupFile.string() +
                     " cannot be used: " + backupProblem);
    }

    // The values stay empty here even when a backup was read; its contents are reachable through
    // FindInBackup. As fileIsGood is still false, the next Save leaves that backup in place.
    if (outcome == ReadOutcome::Missing)
        return true;

    StoreFileContents contents;
    if (outcome == ReadOutcome::NotAFile)
        contents.problem = problem;
    else
        contents = StoreFileReader::Read(text);
    // Repeats wait for a second pass, when every key of the file is already in values. With "a"
    // given twice and a real "a.damaged-1" further down, the second "a" therefore goes to
    // "a.damaged-2" and does not take the real key's name. The pointers hold because
    // contents.members is not resized in between.
    std::vector<std::pair<std::string, std::string>*> repeated;
    for (auto& member : contents.members) {
        if (!values.emplace(member.first, member.second).second)
            repeated.push_back(&member);
    }
    // The first value stays; a later one is kept aside rather than lost, under a name no key of
    // the file has.
    for (auto* member : repeated) {
        auto& [key, value] = *member;
        std::string aside = FreeDamagedKey(key);
        Log::Warning("Settings store " + target.string() + ": key \"" + key +
                     "\" is given more than once; the first value is used and a later one is " +
                     "kept under \"" + aside + "\"");
        values.emplace(std::move(aside), std::move(value));
    }
    // Repeated keys alone are not damage: the file stays where it is and may become the next
    // backup.
    if (contents.problem.empty()) {
        fileIsGood = true;
        return true;
    }

    // What the file lost comes from the backup.
    for (const auto& [key, value] : backup) {
        // emplace does not overwrite, so a value read from the damaged file wins over the one in
        // the backup.
        if (values.emplace(key, value).second)
            restoredKeys.push_back(key);
    }

    std::string failure;
    // fileIsGood stays false from here on, so the next Save does not replace the good backup with
    // damaged contents.
    damagedCopy = MoveAside(target, failure);
    std::string kept = values.empty()
                           ? std::string("an empty store")
                           : std::to_string(values.size()) + " value(s) that could be read";
    if (!restoredKeys.empty()) {
        kept += " (" + std::to_string(restoredKeys.size()) + " of them from the backup " +
                backupFile.string() + ")";
    }
    if (damagedCopy.empty()) {
        keepDamagedFile = true;
        Log::Error("Settings store " + target.string() + " is damaged: " + contents.problem +
                   "; it could not be moved aside (" + failure +
                   "), so it will not be overwritten; starting with " + kept);
    } else {
        Log::Error("Settings store " + target.string() + " is damaged: " + contents.problem +
                   "; moved it to " + damagedCopy.string() + " and started with " + kept);
    }
    return false;
}

bool SettingsStore::Save() {
    if (!readError.empty()) {
        Log::Error("Settings store " + file.string() + " not saved: " + readError);
        return false;
    }
    if (keepDamagedFile) {
        Log::Error("Settings store " + file.string() +
                   " not saved: the damaged file there could not be moved aside");
        return false;
    }
    const fs::path target = Target();
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        Log::Error("Settings store " + file.string() + " not saved: cannot create " +
                   target.parent_path().string() + " (" + ec.message() + ")");
        return false;
    }

    // Starting from an explicit object makes an empty store come out as {} rather than null, which
    // Load would report as damage.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values)
        doc[k] = v;
    std::string text;
    try {
        // Indenting puts each member on its own line, and the line-by-line recovery in
        // StoreFileReader depends on that layout.
        text = doc.dump(2);
    } catch (const nlohmann::json::type_error&) {
        // Only invalid UTF-8 makes the dump fail; keep everything else rather than nothing.
        Log::Error("Settings store " + file.string() +
                   ": a value is not valid UTF-8; its bad bytes are saved as U+FFFD");
        text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';
    // Has to come before WriteDurably, whose rename takes the old contents away from the target
    // name. A failed backup is logged but does not stop the save.
    if (fileIsGood)
        KeepBackupOf(target);
    if (!WriteDurably(target, text))
        return false;
    // The target now holds text written here, so the next Save may link it as the backup.
    fileIsGood = true;
    return true;
}

void SettingsStore::KeepBackupOf(const fs::path& target) {
    // A second name for the file that is about to be replaced, then moved over the old backup:
    // at every moment the backup is a whole file.
    fs::path temp = target;
    // The name carries TempMarker, so a link left by a crash before the rename is swept by the
    // next Load.
    temp += std::string(TempMarker) + "bak-" + std::to_string(::getpid()) + "-" +
            std::to_string(++temporaryCounter);
    const fs::path backupFile = BackupPath();
    // The link goes to a fresh name because link() fails when the name exists. Both names share
    // one file, so when the target is later replaced by rename, this one still leads to the old
    // contents.
    if (::link(target.c_str(), temp.c_str()) != 0) {
        const int error = errno;
        // ENOENT means there is no old file to keep, which is no reason for a warning. Other
        // failures are logged once per store object, not on each save.
        if (error != ENOENT && !backupWarned) {
            backupWarned = true;
            Log::Warning("Settings store " + target.string() + ": no backup kept (linking " +
                         temp.string() + " failed: " + ErrnoText(error) + ")");
        }
        return;
    }
    if (std::rename(temp.c_str(), backupFile.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        if (!backupWarned) {
            backupWarned = true;
            Log::Warning("Settings store " + target.string() + ": no backup kept (renaming to " +
                         backupFile.string() + " failed: " + ErrnoText(error) + ")");
        }
    }
}

// The order is what makes a save survive a crash: write, flush, close, rename, then flush the
// directory. Up to the rename, a failure leaves the old file untouched.
bool SettingsStore::WriteDurably(const fs::path& target, const std::string& text) {
    const fs::path folder = target.parent_path();
    fs::path temp;
    int fd = -1;
    int openError = 0;
    // A name that is already taken leads to another try with the next counter value, up to 100
    // times; any other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target;
        temp += std::string(TempMarker) + std::to_string(::getpid()) + "-" +
                std::to_string(++temporaryCounter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }

    // Takes the error as a value because unlink may change errno, and returns false so that
    // callers can return its result directly.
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
    // Without this flush, a crash after the rename could leave the final name on a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail("flushing " + temp.string(), error);
    }
    // close can still report a delayed write error, so it is checked while the old file is in
    // place.
    if (::close(fd) != 0)
        return fail("closing " + temp.string(), errno);
    // The temporary lies in the target's own folder, which keeps both on one file system as rename
    // requires.
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        return fail("renaming", errno);

    // The rename is durable only once the directory entry is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place at this point, so there is no temporary to remove; false
    // tells the caller that the save may not survive a power loss.
    if (dirFd < 0) {
        Log::Error("Settings store " + file.string() + ": saved, but flushing the directory " +
                   "failed (" + ErrnoText(errno) + ")");
        return false;
    }
    bool synced = ::fsync(dirFd) == 0;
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
