/*
 * Runs the game binary headless on a scratch data dir and checks what becomes of the player's
 * record in settings.json after a kill, a hang-up, a second copy on the same dir, damaged text, an
 * unreadable file and out-of-range numbers. Runs that must be interrupted go through Running,
 * which spawns the binary in the background and polls the trace file it writes; runs that end by
 * themselves block until the exit code is known. Where a store is checked after a signal, the
 * order matters: wait for a trace line, signal, reap the child, and only then read the file, so
 * nothing is still writing it.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

extern char** environ;

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game running in the background, stopped by the test at a point its trace reports.
class Running {
public:
    // Starts the binary at once, without a shell, so the arguments need no quoting. argv points
    // into the strings of `all`, which therefore must not grow or change once the pointers are
    // taken.
    Running(const std::vector<std::string>& args, const fs::path& scratch) {
        std::vector<std::string> all = {HELIXLAB_BIN};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        // posix_spawn finds the end of the argument list by this null.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string err = (scratch / "stderr.txt").string();
        // Descriptor 1 is discarded and descriptor 2 goes to a file in the scratch folder, so a
        // long bot run neither floods the test's output nor blocks on a full pipe.
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        EXPECT_EQ(posix_spawn(&pid, HELIXLAB_BIN, &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
    }
    ~Running() {
        // A child already reaped leaves pid at -1, and kill() would take -1 as every process the
        // caller may signal. A child still running, as after a failed ASSERT, is killed and reaped
        // here so that it does not outlive the test.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
    }
    // Waits (game time runs far faster than the wall clock) for a trace line that `match` takes.
    template <typename F>
    bool WaitFor(const fs::path& trace, F match) {
        // 6000 passes with a 10 ms sleep give at least 60 s of wall clock before giving up. Each
        // pass reads the trace from its start, so `match` meets earlier lines again.
        for (int spin = 0; spin < 6000; ++spin) {
            for (const json& line : Lines(trace)) {
                if (match(line))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Signal(int signal) { ::kill(pid, signal); }
    // The exit status: the code, or -signal when a signal ended it.
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The process is reaped and its number may be reused, so the destructor must no longer
        // signal it.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Parses the trace as it stands, also while the game is still writing it.
    static std::vector<json> Lines(const fs::path& trace) {
        std::vector<json> lines;
        std::string text = ReadAll(trace);
        // Only text closed by a newline is parsed: of two lines whose second is still half
        // written, the first is returned and the other is left for a later read.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1) {
            // With exceptions off, a malformed line gives a discarded value, which is no object
            // and is skipped below.
            json line = json::parse(text.substr(at, end - at), nullptr, false);
            if (line.is_object())
                lines.push_back(std::move(line));
        }
        return lines;
    }

private:
    pid_t pid = -1;
};

// The record is JSON inside JSON: settings.json is an object whose "_playerSave_template" member
// is a string holding the record's own text, hence two parses. Malformed text at either level
// throws and fails the test.
json Record(const fs::path& data) {
    json store = json::parse(ReadAll(data / "settings.json"));
    return json::parse(store["_playerSave_template"].get<std::string>());
}

// Returns the total of the inventory item with resource type 0, or 0 when the record has no such
// item.
int MoneyTotal(const json& record) {
    for (const json& item : record["<Inventory>k__BackingField"]["inventoryItems"]) {
        if (item["<ResourceType>k__BackingField"] == 0)
            return item["<Total>k__BackingField"];
    }
    return 0;
}

// gtest builds a new fixture for each test, so no test sees another's data dir or trace.
class SaveReliabilityTest : public ::testing::Test {
protected:
    testutil::ScratchDir dir;
    fs::path Data() const { return dir / "data"; }
    fs::path Trace() const { return dir / "trace.jsonl"; }
    // The fixed seed keeps the bot's play repeatable. Tests that end the run by a signal pass
    // 100000 seconds, so that the game does not reach its own end first.
    std::vector<std::string> Args(const std::string& seconds) const {
        return {"--headless", "--bot",      "--seed",        "5",       "--seconds",
                seconds,      "--data-dir", Data().string(), "--trace", Trace().string()};
    }
};

TEST_F(SaveReliabilityTest, AKillAfterAMinuteOfAutoplayKeepsWhatTheLastPeriodicSaveHeld) {
    Running game(Args("100000"), dir.Path());
    double savedAt = 0;
    ASSERT_TRUE(game.WaitFor(Trace(), [&](const json& line) {
        // Not every trace line has a "reason", so value() supplies an empty one instead of failing
        // on the missing member.
        if (line["event"] != "save" || line.value("reason", "") != "periodic" ||
            line["t"].get<double>() < 60.0)
            return false;
        savedAt = line["t"];
        return true;
    }));
    // SIGKILL cannot be caught, so the game gets no chance to save on the way out: what is on disk
    // must come from earlier saves.
    game.Signal(SIGKILL);
    EXPECT_EQ(game.Wait(), -SIGKILL);

    // The periodic saves came on the 30 s beat of play, counted from the record's load (a beat
    // at which nothing changed since the last write writes nothing).
    std::vector<double> periodic;
    // Stays negative if the trace has no load line, which the ASSERT_GT below then reports.
    double loaded = -1;
    for (const json& line : Running::Lines(Trace())) {
        EXPECT_NE(line["event"], "quit");
        if (line["event"] == "PlayerLoadedAction")
            loaded = line["t"];
        if (line["event"] == "save" && line.value("reason", "") == "periodic")
            periodic.push_back(line["t"]);
    }
    ASSERT_GE(periodic.size(), 2u);
    ASSERT_GT(loaded, 0);
    EXPECT_NEAR(periodic[0], loaded + 30.0, 0.05);
    for (size_t i = 1; i < periodic.size(); ++i) {
        // With a load at 6.5, a save at 96.5 is (96.5 - 6.5) / 30 = 3 beats. The tolerance is
        // divided by 30 as well, so it still means 0.05 s.
        const double beats = (periodic[i] - loaded) / 30.0;
        EXPECT_NEAR(beats, std::round(beats), 0.05 / 30.0) << periodic[i];
        // Two saves on the same beat would both pass the rounding check; this gap rules them out.
        EXPECT_GT(periodic[i], periodic[i - 1] + 29.9);
    }
    EXPECT_GE(savedAt, 60.0);
    // The store on disk is whole and holds the minute's earnings (a new player has 25 money).
    const json record = Record(Data());
    EXPECT_GT(MoneyTotal(record), 25) << record.dump();
}

TEST_F(SaveReliabilityTest, HangUpQuitsAsClosingTheWindowDoesAndSaves) {
    std::vector<std::string> args = Args("100000");
    const fs::path state = dir / "state.json";
    args.insert(args.end(), {"--dump-state", state.string()});
    Running game(args, dir.Path());
    ASSERT_TRUE(game.WaitFor(Trace(),
                             [](const json& line) { return line["event"] == "LevelStartAction"; }));
    // The default action of SIGHUP would end the process and make Wait() return -1; exit code 0
    // shows that the game handled the signal and left in order.
    game.Signal(SIGHUP);
    EXPECT_EQ(game.Wait(), 0);
    // The quit notification saves the record as it stands; a record the last save wrote already
    // (a purchase in the frame before, say) is not written again. Either way the last save
    // before the "quit" line reached the disk, and the disk holds what the quit saw.
    bool quit = false;
    // Overwritten by each save line, so when the loop stops at "quit" it tells of the last save
    // before it.
    bool lastSaveOk = false;
    for (const json& line : Running::Lines(Trace())) {
        if (line["event"] == "save")
            lastSaveOk = line["ok"] == true;
        if (line["event"] == "quit") {
            quit = true;
            break;
        }
    }
    EXPECT_TRUE(quit) << ReadAll(Trace());
    EXPECT_TRUE(lastSaveOk) << ReadAll(Trace());
    const json record = Record(Data());
    // The dumped state is the independent witness: hero level, XP and money on disk must equal
    // what the game itself reported.
    const json dump = json::parse(ReadAll(state));
    const json& hero = record["<HeroData>k__BackingField"];
    EXPECT_EQ(hero["<Level>k__BackingField"], dump["hero"]["level"]);
    EXPECT_EQ(hero["<XP>k__BackingField"], dump["hero"]["xp"]);
    for (const json& item : record["<Inventory>k__BackingField"]["inventoryItems"]) {
        if (item["<ResourceType>k__BackingField"] == 0) {
            EXPECT_EQ(item["<Count>k__BackingField"], dump["inventory"]["Money"]);
        }
    }
}

TEST_F(SaveReliabilityTest, ASecondCopyOnTheSameDataDirExitsWithTwoAndTheFirstGoesOn) {
    Running first(Args("100000"), dir.Path());
    ASSERT_TRUE(first.WaitFor(Trace(), [](const json& line) {
        return line["event"] == "save" && line.value("reason", "") == "periodic";
    }));
    auto second = RunHelixlab("--headless --seconds 5 --data-dir '" + Data().string() +
                                  "' --trace '" + (dir / "second.jsonl").string() + "'",
                              dir.Path());
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.err.find("in use by process"), std::string::npos) << second.err;
    // The refusal must come before the second copy opens its trace.
    EXPECT_FALSE(fs::exists(dir / "second.jsonl"));
    // A locked store must not be mistaken for a broken one and set aside under a "damaged" name.
    for (const auto& entry : fs::directory_iterator(Data()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    // The first goes on saving: its next periodic save comes after the second copy left.
    const std::size_t seen = Running::Lines(Trace()).size();
    std::size_t index = 0;
    ASSERT_TRUE(first.WaitFor(Trace(), [&](const json& line) {
        return ++index > seen && line["event"] == "save" && line["ok"] == true;
    }));
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
}

TEST_F(SaveReliabilityTest, AnUnrelatedBadKeyKeepsTheProgressAndTheGameSaysSo) {
    fs::create_directories(Data());
    // A record of a hero at level 7, and beside it a key whose value is no JSON at all.
    auto made =
        RunHelixlab("--headless --seconds 7 --data-dir '" + Data().string() + "'", dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    json store = json::parse(ReadAll(Data() / "settings.json"));
    json record = json::parse(store["_playerSave_template"].get<std::string>());
    record["<HeroData>k__BackingField"]["<Level>k__BackingField"] = 7;
    store["_playerSave_template"] = record.dump();
    // dump() cannot write a bare NaN, so a placeholder string goes in first and is swapped in the
    // finished text. Quotes inside the record's string are escaped, so the search for "x" with its
    // plain quotes finds only this value.
    store["other"] = "x";
    std::string text = store.dump(2);
    text.replace(text.find("\"x\""), 3, "NaN");
    testutil::WriteFile(Data() / "settings.json", text);

    auto r = RunHelixlab("--headless --seconds 7 --data-dir '" + Data().string() + "' --trace '" +
                             Trace().string() + "'",
                         dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Record() parses strictly, so this also shows that the run rewrote the file as valid JSON,
    // without the NaN.
    EXPECT_EQ(Record(Data())["<HeroData>k__BackingField"]["<Level>k__BackingField"], 7);
    EXPECT_NE(r.err.find("settings.json is damaged"), std::string::npos) << r.err;
    int notices = 0;
    for (const json& line : Running::Lines(Trace())) {
        if (line["event"] == "notice") {
            ++notices;
            // rfind from position 0 tests for a prefix; what the progress was restored from is
            // left open.
            EXPECT_EQ(line["text"].get<std::string>().rfind("Your save was damaged; progress "
                                                            "restored from ",
                                                            0),
                      0u);
        }
    }
    EXPECT_EQ(notices, 1);
}

TEST_F(SaveReliabilityTest, AFileThatCannotBeReadIsAnErrorAndIsLeftAsItIs) {
    fs::create_directories(Data());
    const std::string text = R"({"_playerSave_template": "{}"})";
    testutil::WriteFile(Data() / "settings.json", text);
    fs::permissions(Data() / "settings.json", fs::perms::none);
    // Root reads any file: without the capabilities that let it, as anyone else.
    const std::string prefix =
        ::geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search '" : "'";
    // The prefix ends with the opening quote that closes after the binary's path. The command goes
    // through system() because setpriv has to stand before the binary.
    const std::string command = prefix + HELIXLAB_BIN + "' --headless --seconds 3 --data-dir '" +
                                Data().string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadAll(dir / "err.txt").find((Data() / "settings.json").string()), std::string::npos)
        << ReadAll(dir / "err.txt");
    // The test itself needs read permission again to compare the contents.
    fs::permissions(Data() / "settings.json", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadAll(Data() / "settings.json"), text);
    // Besides the untouched store only the lock file may exist: no copy and no fresh save.
    for (const auto& entry : fs::directory_iterator(Data())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.json" || name == "helixlab.lock") << name;
    }
}

TEST_F(SaveReliabilityTest, AHugeMinionCountStartsPlaysAndIsMendedWithTheOriginalKept) {
    fs::create_directories(Data());
    auto made =
        RunHelixlab("--headless --seconds 7 --data-dir '" + Data().string() + "'", dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    json store = json::parse(ReadAll(Data() / "settings.json"));
    json record = json::parse(store["_playerSave_template"].get<std::string>());
    // The largest 32-bit int, here and for the level, together with a negative count: numbers that
    // parse well but lie outside what the game accepts.
    record["<MinionsData>k__BackingField"]["minionDatas"][0]["<MinionCount>k__BackingField"] =
        2147483647;
    record["<HeroData>k__BackingField"]["<Level>k__BackingField"] = 2147483647;
    record["<Inventory>k__BackingField"]["inventoryItems"][0]["<Count>k__BackingField"] = -100;
    // Kept as the exact string, since the copy the game sets aside is compared with it character
    // by character.
    const std::string original = record.dump();
    store["_playerSave_template"] = original;
    testutil::WriteFile(Data() / "settings.json", store.dump());

    auto r =
        RunHelixlab("--headless --seconds 20 --data-dir '" + Data().string() + "'", dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json mended = Record(Data());
    // The bad values are replaced one by one rather than the record being dropped: the minion
    // count becomes 2, the level is cut to 100000 and the count is no longer negative.
    EXPECT_EQ(
        mended["<MinionsData>k__BackingField"]["minionDatas"][0]["<MinionCount>k__BackingField"],
        2);
    EXPECT_EQ(mended["<HeroData>k__BackingField"]["<Level>k__BackingField"], 100000);
    EXPECT_GE(mended["<Inventory>k__BackingField"]["inventoryItems"][0]["<Count>k__BackingField"],
              0);
    // One warning per member, each naming it.
    for (const char* member : {"<MinionCount>k__BackingField", "<HeroData>k__BackingField/<Level>",
                               "inventoryItems/0/<Count>k__BackingField"}) {
        EXPECT_NE(r.err.find(member), std::string::npos) << member << "\n" << r.err;
    }
    // The record as it was before mending stays in the same store, under a key of its own.
    store = json::parse(ReadAll(Data() / "settings.json"));
    EXPECT_EQ(store["_playerSave_template.damaged-1"], original);
}

}  // namespace
