/*
 * Tests SettingsStore against real files: what a save writes, what a load accepts, and what is
 * left on disk when either goes wrong. The tests put settings.json in a scratch directory, by hand
 * or through one store, and then mostly look at it through a second store, so the values checked
 * come from disk and not from memory. LogCapture counts the errors, because a failure has to be
 * reported once as well as returned as false. The last test forks a child that saves without pause
 * and kills it, carrying the highest index seen from round to round to prove that no save is torn
 * or lost.
 */
#include "engine/storage/SettingsStore.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using testutil::ReadFile;
using testutil::ScratchDir;
using testutil::WriteFile;

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting lets callers compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsStoreTest, ValuesSurviveSaveAndLoad) {
    ScratchDir dir;
    SettingsStore store(dir / "nested");  // the directory is made on the first save
    // No file yet is a normal first start, so Load succeeds.
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.Get("missing", "fallback"), "fallback");
    // The value is itself JSON text, so its quotes must be escaped in the file and come back
    // unchanged.
    store.Set("_playerSave_template", R"({"a":"<b>","c":[1,2]})");
    store.Set("empty", "");
    store.Set("gone", "x");
    EXPECT_TRUE(store.Delete("gone"));
    EXPECT_FALSE(store.Delete("gone"));
    ASSERT_TRUE(store.Save());

    // The file is one JSON object of string values.
    nlohmann::json file = nlohmann::json::parse(ReadFile(store.FilePath()));
    EXPECT_EQ(file, nlohmann::json(
                        {{"_playerSave_template", R"({"a":"<b>","c":[1,2]})"}, {"empty", ""}}));

    SettingsStore again(dir / "nested");
    LogCapture log;
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(again.Get("_playerSave_template"), R"({"a":"<b>","c":[1,2]})");
    // A stored empty string counts as present, so Get returns it and not the fallback.
    EXPECT_TRUE(again.Has("empty"));
    EXPECT_EQ(again.Get("empty", "fallback"), "");
    EXPECT_FALSE(again.Has("gone"));
    EXPECT_EQ(FilesIn(dir / "nested"), std::vector<std::string>{"settings.json"});
}

TEST(SettingsStoreTest, LoadReplacesValuesAndRemovesLeftoverTemporaries) {
    ScratchDir dir;
    WriteFile(dir / "settings.json", R"({"k":"on disk"})");
    WriteFile(dir / "settings.json.tmp-123-1", R"({"k":"half writ)");
    SettingsStore store(dir.Path());
    // Set before Load, to show that loading discards what was in memory: "k" is replaced and
    // "other", absent from the file, disappears.
    store.Set("k", "in memory");
    store.Set("other", "in memory");
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.Get("k"), "on disk");
    EXPECT_FALSE(store.Has("other"));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"settings.json"});
}

// One damaged file: its bytes, a fragment the error must contain, and exactly the values that must
// still be readable after the failed load.
struct DamagedCase {
    const char* name;
    std::string text;
    const char* problem;  // expected in the error
    std::map<std::string, std::string> readable;
};

TEST(SettingsStoreTest, DamagedFileIsMovedAsideWithOneErrorAndReadablePartKept) {
    // Dropping the last four characters leaves {"a":"1","b": so "a" is whole and "b" has lost its
    // value.
    const std::string good = R"({"a":"1","b":"2"})";
    // The binary case passes its length because its leading zero byte would otherwise end the
    // string at once.
    const DamagedCase cases[] = {
        {"invalid JSON", R"({"a":"1",,})", "not valid JSON", {{"a", "1"}}},
        {"truncated", good.substr(0, good.size() - 4), "not valid JSON", {{"a", "1"}}},
        {"empty", "", "empty", {}},
        {"white space only", " \n\t", "empty", {}},
        {"array", R"(["a","b"])", "top level is array", {}},
        {"string", R"("text")", "top level is string", {}},
        {"non-string values",
         R"({"a":"1","n":5,"o":{"x":"y"},"b":"2"})",
         "2 value(s) are not strings (\"n\", \"o\")",
         {{"a", "1"}, {"b", "2"}}},
        {"binary", std::string("\x00\xff\xfe{", 4), "not valid JSON", {}},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so the copy is numbered 1 every time.
        ScratchDir dir;
        WriteFile(dir / "settings.json", c.text);
        SettingsStore store(dir.Path());
        LogCapture log;
        EXPECT_FALSE(store.Load());

        // Must stop the test on failure, since the next line takes the first message.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string error = log.Messages(LogLevel::Error)[0];
        EXPECT_NE(error.find((dir / "settings.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_NE(error.find("settings.json.damaged-1"), std::string::npos) << error;

        // Nothing lost: the damaged bytes are kept as they were.
        EXPECT_EQ(store.DamagedCopy(), dir / "settings.json.damaged-1");
        EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), c.text);
        EXPECT_FALSE(fs::exists(dir / "settings.json"));
        std::map<std::string, std::string> values;
        for (const auto& key : store.Keys())
            values[key] = store.Get(key);
        EXPECT_EQ(values, c.readable);

        // The store works on: the next save writes a sound file beside the copy.
        store.Set("after", "yes");
        ASSERT_TRUE(store.Save());
        SettingsStore reread(dir.Path());
        EXPECT_TRUE(reread.Load());
        EXPECT_EQ(reread.Get("after"), "yes");
        EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), c.text);
    }
}

TEST(SettingsStoreTest, EarlierDamagedCopiesAreNeverOverwritten) {
    ScratchDir dir;
    WriteFile(dir / "settings.json.damaged-1", "first");
    WriteFile(dir / "settings.json.damaged-3", "third");
    LogCapture log;
    // Neither text is valid JSON, so each load moves the file to the lowest free number: "second"
    // goes to 2, and "fourth" skips the taken 3 and goes to 4.
    for (const char* text : {"second", "fourth"}) {
        WriteFile(dir / "settings.json", text);
        SettingsStore(dir.Path()).Load();
    }
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), "first");
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-2"), "second");
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-3"), "third");
    EXPECT_EQ(ReadFile(dir / "settings.json.damaged-4"), "fourth");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(SettingsStoreTest, UnreadableFileIsMovedAside) {
    ScratchDir dir;
    // A directory in the file's place cannot be read as a file.
    fs::create_directory(dir / "settings.json");
    // A file inside shows that the directory is moved with its contents, not emptied or replaced.
    WriteFile(dir / "settings.json" / "inside", "kept");
    {
        SettingsStore store(dir.Path());
        LogCapture log;
        EXPECT_FALSE(store.Load());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("not a regular file"));
        EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1" / "inside"), "kept");
        EXPECT_TRUE(store.Save());
    }
    if (::geteuid() != 0) {  // root reads files whatever their permissions
        WriteFile(dir / "settings.json", R"({"a":"1"})");
        // Renaming needs rights on the directory, not on the file, so a file that cannot be opened
        // can still be moved aside. Number 1 is held by the directory from above, hence damaged-2.
        fs::permissions(dir / "settings.json", fs::perms::none);
        SettingsStore store(dir.Path());
        LogCapture log;
        EXPECT_FALSE(store.Load());
        EXPECT_TRUE(log.Contains("cannot be opened"));
        EXPECT_TRUE(fs::exists(dir / "settings.json.damaged-2"));
    }
}

TEST(SettingsStoreTest, FailedSaveReportsAndKeepsTheOldFile) {
    ScratchDir dir;
    WriteFile(dir / "blocker", "a file where the directory should be");
    // The parent of "data" is a regular file, so the directory cannot be created, even by root.
    SettingsStore blocked(dir / "blocker" / "data");
    blocked.Set("k", "v");
    LogCapture log;
    EXPECT_FALSE(blocked.Save());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((dir / "blocker" / "data" / "settings.json").string()));
    EXPECT_EQ(ReadFile(dir / "blocker"), "a file where the directory should be");
}

TEST(SettingsStoreTest, InvalidUtf8ValueDoesNotStopTheSave) {
    ScratchDir dir;
    SettingsStore store(dir.Path());
    // JSON text must be UTF-8 and these last two bytes are not. The save still has to succeed with
    // one error; only the "ok" prefix is checked, which leaves open what the bad bytes turn into.
    store.Set("bad", std::string("ok\xff\xfe", 4));
    store.Set("good", "kept");
    LogCapture log;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    SettingsStore reread(dir.Path());
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.Get("good"), "kept");
    EXPECT_EQ(reread.Get("bad").substr(0, 2), "ok");
}

// A child process saves in a loop and is killed at random moments; after every kill the file
// must hold one complete save: the one the previous round saw, or a later one.
bool TemporaryPresent(const fs::path& dir) {
    for (const std::string& name : FilesIn(dir)) {
        if (name.rfind("settings.json.tmp-", 0) == 0)
            return true;
    }
    return false;
}

std::string Payload(int index) {
    std::string payload = std::to_string(index) + ":";
    // Length and letter both change with the index, so a mix of two saves cannot pass for one.
    // Index 8 gives "8:" and then 65000 times 'i'.
    payload.append(60000 + (index % 7) * 5000, char('a' + index % 26));
    return payload;
}

TEST(SettingsStoreTest, KilledSavesLeaveTheOldOrTheNewFile) {
    // Kill moments are spread over a few save-loop turns, timed here so that slow builds
    // (sanitizers) still have their saves cut at every stage.
    long saveMicros = 0;
    {
        ScratchDir probe;
        SettingsStore store(probe.Path());
        for (int i = 0; i < 3; ++i) {
            auto begin = std::chrono::steady_clock::now();
            store.Set("index", std::to_string(i));
            store.Set("payload", Payload(i));
            store.Save();
            saveMicros += std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - begin)
                              .count();
        }
        // The floor of 100 keeps both random ranges below above zero, as a modulo by zero is
        // undefined.
        saveMicros = std::max(100L, saveMicros / 3);
    }

    ScratchDir dir;
    std::mt19937 random(20240611);
    // Matches the child's default of -1: nothing saved yet, and the first save gets index 0.
    int lastIndex = -1;
    int changes = 0;
    int cutShort = 0;
    // At least 40 rounds, and more (up to 200) until the kills have hit saves in progress as well
    // as finished ones: on a loaded machine the strikes land less often inside a write.
    for (int round = 0; round < 200 && (round < 40 || changes <= 5 || cutShort <= 5); ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends by SIGKILL or _exit, so it runs no destructors or exit handlers copied
        // from the parent.
        if (child == 0) {
            ::close(ready[0]);
            SettingsStore store(dir.Path());
            store.Load();
            // Going on from the saved index makes indices rise across rounds, which the parent's
            // order check relies on.
            int index = std::stoi(store.Get("index", "-1"));
            char go = 'g';
            (void)!::write(ready[1], &go, 1);
            for (int n = 0; n < 100000; ++n) {
                ++index;
                store.Set("index", std::to_string(index));
                store.Set("payload", Payload(index));
                store.Save();
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        // With the parent's write end closed, this read also returns if the child dies before
        // writing.
        char go = 0;
        (void)!::read(ready[0], &go, 1);  // the child has loaded and starts saving
        ::close(ready[0]);
        // Even rounds strike anywhere within about four save times; odd rounds aim at a write.
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (4 * saveMicros)));
        } else {
            // Aim inside a write: wait for its temporary file, then strike soon after.
            for (int spin = 0; spin < 100000 && !TemporaryPresent(dir.Path()); ++spin) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (saveMicros / 4)));
        }
        ::kill(child, SIGKILL);
        // Once waitpid returns the child is gone, so the files no longer change while they are
        // checked.
        int status = 0;
        ::waitpid(child, &status, 0);

        // A temporary file left behind means the kill cut a save short.
        cutShort += TemporaryPresent(dir.Path());

        // Created after the temporaries are counted, because Load removes them.
        SettingsStore check(dir.Path());
        LogCapture log;
        ASSERT_TRUE(check.Load()) << "round " << round << ": " << log.Messages(LogLevel::Error)[0];
        // Beside the file, at most its backup: the save before it, whole.
        std::vector<std::string> files = FilesIn(dir.Path());
        // Without its backup the directory must hold settings.json alone, or nothing if no save
        // was ever completed.
        std::erase(files, "settings.json.bak");
        EXPECT_EQ(files.size(), check.Has("index") ? 1u : 0u) << "round " << round;
        if (fs::exists(dir / "settings.json.bak")) {
            // Parsing without exceptions turns broken text into a value that is not an object, so
            // the assertion can name the round.
            nlohmann::json previous =
                nlohmann::json::parse(ReadFile(dir / "settings.json.bak"), nullptr, false);
            ASSERT_TRUE(previous.is_object()) << "torn backup in round " << round;
            const int before = std::stoi(previous["index"].get<std::string>());
            // The backup may equal the current save but must not be ahead of it.
            EXPECT_LE(before, std::stoi(check.Get("index"))) << "round " << round;
            EXPECT_EQ(previous["payload"], Payload(before)) << "round " << round;
        }
        if (!check.Has("index")) {
            // Having no index is acceptable only until some round has seen a save.
            ASSERT_EQ(lastIndex, -1) << "a saved file disappeared in round " << round;
            continue;
        }
        int index = std::stoi(check.Get("index"));
        ASSERT_EQ(check.Get("payload"), Payload(index)) << "torn file in round " << round;
        ASSERT_GE(index, lastIndex) << "an older file came back in round " << round;
        // Counts rounds that completed a new save. If the last index was 4 and the file now holds
        // 6, this adds one and the next child starts at 7.
        changes += index != lastIndex ? 1 : 0;
        lastIndex = index;
    }
    // The kills must have hit saves in progress as well as finished ones.
    EXPECT_GT(changes, 5);
    // The loop stops before 200 rounds only when both counts exceed 5, so these checks fail only
    // after all 200 were used.
    EXPECT_GT(cutShort, 5);
}

}  // namespace
