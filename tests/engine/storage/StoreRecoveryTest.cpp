/*
 * These tests run settings persistence and the data directory lock against real files in a scratch
 * directory. The store tests write, damage or link files, then load them with a newly built
 * SettingsStore, so what it returns can come from disk alone. They check the keys it holds as well
 * as the files and log messages it leaves behind. The lock test sets two lock objects in one
 * process against each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/ScratchDir.h"
#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

// Two saves: the first becomes the backup of the second.
void SaveTwice(const fs::path& dir) {
    SettingsStore store(dir);
    store.Load();
    store.Set("record", "old");
    // Set before the first save, so the backup and the newer file both hold this key.
    store.Set("lost", "from the backup");
    // A failed ASSERT returns from this helper only; the calling test would go on.
    ASSERT_TRUE(store.Save());
    store.Set("record", "new");
    ASSERT_TRUE(store.Save());
}

TEST(StoreRecoveryTest, TheLastGoodStoreIsKeptAsTheBackupAndFillsWhatADamagedFileLost) {
    ScratchDir dir;
    SaveTwice(dir.Path());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "settings.json.bak"))["record"], "old");

    // Damage in the middle: what stands before it and every whole line after it are kept;
    // the key that was lost comes from the backup.
    std::string text = ReadFile(dir / "settings.json");
    // 17 is the length of the text with its two quotes. NaN is not valid JSON, so parsing breaks
    // at the value of "lost".
    text.replace(text.find("\"from the backup\""), 17, "NaN");
    text += "  \"late\": \"after the fault\"\n";
    WriteFile(dir / "settings.json", text);
    SettingsStore store(dir.Path());
    LogCapture log;
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.Get("record"), "new");
    EXPECT_EQ(store.Get("lost"), "from the backup");
    EXPECT_EQ(store.Get("late"), "after the fault");
    // "record" is not listed: the damaged file still gave "new", which wins over the backup's
    // "old".
    EXPECT_EQ(store.RestoredKeys(), std::vector<std::string>{"lost"});
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), text);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("1 of them from the backup")) << log.Messages(LogLevel::Error)[0];

    // A file that is no store at all is replaced by the backup's keys.
    WriteFile(dir / "settings.json", "\x01\x02");
    SettingsStore again(dir.Path());
    EXPECT_FALSE(again.Load());
    EXPECT_EQ(again.Get("record"), "old");
    // The backup still holds the two keys of the first save, "record" and "lost".
    EXPECT_EQ(again.RestoredKeys().size(), 2u);
}

TEST(StoreRecoveryTest, AKeyGivenTwiceKeepsTheFirstAndTheOtherAside) {
    ScratchDir dir;
    WriteFile(dir / "settings.json",
              R"({"k":"first","k":"second","k.damaged-1":"taken","k":"third"})");
    // The name "k.damaged-1" is taken although it stands after the second "k" in the text, so the
    // spare values move on to -2 and -3. Repeated keys do not make Load fail.
    SettingsStore store(dir.Path());
    LogCapture log;
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.Get("k"), "first");
    EXPECT_EQ(store.Get("k.damaged-1"), "taken");
    EXPECT_EQ(store.Get("k.damaged-2"), "second");
    EXPECT_EQ(store.Get("k.damaged-3"), "third");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"k\" is given more than once"));
}

TEST(StoreRecoveryTest, ALinkedStoreIsWrittenThroughItsLink) {
    ScratchDir dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "real.json", R"({"k":"v"})");
    // A relative link target is resolved from the link's own directory, here "data".
    fs::create_symlink("../elsewhere/real.json", dir / "data" / "settings.json");
    SettingsStore store(dir / "data");
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.Get("k"), "v");
    store.Set("k", "w");
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "settings.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "elsewhere" / "real.json"))["k"], "w");
    // The backup lies beside the real file, not beside the link.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "elsewhere" / "real.json.bak"))["k"], "v");
    // A dangling link makes its file on the first save.
    fs::remove(dir / "elsewhere" / "real.json");
    SettingsStore fresh(dir / "data");
    // A link to a missing file loads as an empty start, not as a failure.
    ASSERT_TRUE(fresh.Load());
    fresh.Set("k", "anew");
    ASSERT_TRUE(fresh.Save());
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "settings.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "elsewhere" / "real.json"))["k"], "anew");
}

TEST(StoreRecoveryTest, OneOwnerOfADataDirectoryAtATime) {
    ScratchDir dir;
    // Held by pointer so that reset() can release the lock while `second` lives on.
    auto first = std::make_unique<engine::DataDirLock>(dir.Path());
    std::string error;
    ASSERT_TRUE(first->Acquire(error)) << error;
    const std::string owner = ReadFile(dir / "helixlab.lock");
    EXPECT_EQ(owner, std::to_string(::getpid()) + "\n");

    engine::DataDirLock second(dir.Path());
    EXPECT_FALSE(second.Acquire(error));
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_NE(error.find("in use by process " + std::to_string(::getpid())), std::string::npos)
        << error;
    // A refused attempt must not overwrite the owner's process number.
    EXPECT_EQ(ReadFile(dir / "helixlab.lock"), owner);

    first.reset();
    EXPECT_TRUE(second.Acquire(error)) << error;
}

}  // namespace
