/*
 * Runs the built game as a separate headless process and judges it by what it leaves behind: exit
 * code, error output, trace, state dump and the settings.json in its data directory. The player
 * record is a JSON string stored under one key of that file, so the tests parse twice to reach it.
 * Runs that share a data directory within one test act as restarts over the same save. The two
 * damage tests plant a bad store or a bad record first, then check that the game starts anew and
 * keeps the old content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

// Compared as text, so key order and the absence of spaces count as much as the values. The single
// inventory entry, with a count of 25, is what a fresh run's dump shows as Money.
const char* kNewRecord =
    "{\"<HeroData>k__BackingField\":{\"<Level>k__BackingField\":1,\"<XP>k__BackingField\":0},"
    "\"<BattleZone>k__BackingField\":{\"<Level>k__BackingField\":1,\"<TotalLevel>k__BackingField\""
    ":1,\"<WorldType>k__BackingField\":1},\"<Inventory>k__BackingField\":{\"inventoryItems\":[{"
    "\"<ResourceType>k__BackingField\":0,\"<Count>k__BackingField\":25,\"<Total>k__BackingField\":"
    "25}]},\"<Rooms>k__BackingField\":{\"roomDatas\":[]},\"<MutantsData>k__BackingField\":{"
    "\"mutantDatas\":[]},\"<MinionsData>k__BackingField\":{\"minionDatas\":[]},"
    "\"<PlayerPropertiesValues>k__BackingField\":{\"propertyValues\":[{\"<PropertyType>k__"
    "BackingField\":0,\"<Level>k__BackingField\":1},{\"<PropertyType>k__BackingField\":1,\"<Level>"
    "k__BackingField\":1},{\"<PropertyType>k__BackingField\":2,\"<Level>k__BackingField\":1},{"
    "\"<PropertyType>k__BackingField\":3,\"<Level>k__BackingField\":1}]},\"<PlayerTutorial>k__"
    "BackingField\":{\"playerTutorialSteps\":[]},\"<GameSetting>k__BackingField\":{\"<IsMusicOn>"
    "k__BackingField\":true,\"<IsSoundOn>k__BackingField\":true,\"<IsVibrationOn>k__BackingField"
    "\":true}}";

// The saved record with the entries the hub looked up taken out (its rooms, minion rooms and
// tutorial steps create their records when they load): what is left must be the new record to
// the letter.
std::string WithoutLookups(const std::string& document) {
    // The ordered variant keeps keys in document order. Plain nlohmann::json sorts them, which
    // would put BattleZone before HeroData in the dump and fail the comparison.
    auto record = nlohmann::ordered_json::parse(document);
    // If a section were missing, operator[] would append it after GameSetting, so the result would
    // still differ from kNewRecord.
    record["<Rooms>k__BackingField"]["roomDatas"] = nlohmann::ordered_json::array();
    record["<MinionsData>k__BackingField"]["minionDatas"] = nlohmann::ordered_json::array();
    record["<PlayerTutorial>k__BackingField"]["playerTutorialSteps"] =
        nlohmann::ordered_json::array();
    return record.dump();
}

// GoogleTest builds a new fixture for each test, so no save carries over from one test to the
// next.
class SaveRunTest : public ::testing::Test {
protected:
    testutil::ScratchDir dir;
    std::string Data() const { return (dir / "data").string(); }
    // Reads the file anew on each call, so call it after the run whose result is wanted. A missing
    // or torn file makes the parse throw and fails the test.
    nlohmann::json Settings() const {
        return nlohmann::json::parse(ReadAll(dir / "data" / "settings.json"));
    }
};

TEST_F(SaveRunTest, FreshRunSavesTheNewRecordAndDumpsState) {
    std::string trace = (dir / "trace.jsonl").string(), dump = (dir / "dump.json").string();
    auto r = RunHelixlab("--headless --seconds 7 --seed 3 --data-dir '" + Data() + "' --trace '" +
                             trace + "' --dump-state '" + dump + "'",
                         dir.Path());
    // Stops the test here on failure, since the files read below come from this run. The process's
    // error output becomes the failure message.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string saved = Settings()["_playerSave_template"].get<std::string>();
    EXPECT_EQ(WithoutLookups(saved), kNewRecord);
    // Every room the hub holds was looked up, and none is bought yet.
    auto rooms = nlohmann::json::parse(saved)["<Rooms>k__BackingField"]["roomDatas"];
    // Also keeps the loop below from passing on an empty array.
    EXPECT_EQ(rooms.size(), 5u);
    for (const auto& room : rooms)
        EXPECT_EQ(room["<RoomState>k__BackingField"], 0);
    // Every tutorial step was looked up too, and none is done.
    auto steps =
        nlohmann::json::parse(saved)["<PlayerTutorial>k__BackingField"]["playerTutorialSteps"];
    EXPECT_FALSE(steps.empty());
    for (const auto& step : steps)
        EXPECT_EQ(step["<Completed>k__BackingField"], false);
    auto state = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(state["panel"], "Game");
    EXPECT_EQ(state["inventory"]["Money"], 25);
    EXPECT_EQ(state["hero"]["level"], 1);
    std::string lines = ReadAll(trace);
    // A plain text search of the whole trace: each entry must occur somewhere, but neither order
    // nor number is checked.
    for (const char* e :
         {"GameStartAction", "PlayerLoadedAction", "PrepareLevelAction", "LevelStartAction",
          "\"panel\":\"Promo\"", "\"panel\":\"Game\"", "\"event\":\"save\""}) {
        EXPECT_NE(lines.find(e), std::string::npos) << e;
    }
}

// The second run gets no input, so a level above the new record's 1 can only come from the save
// the first run left.
TEST_F(SaveRunTest, ProgressCarriesOverAndAPauseSavesIt) {
    std::string input = (dir / "input.jsonl").string();
    // Two A presses add 100 XP: level 2. The pause at 8.5 s saves, and so does the quit.
    testutil::WriteFile(input,
                        "{\"t\":7.0,\"key\":\"A\"}\n{\"t\":7.5,\"key\":\"A\"}\n"
                        "{\"t\":8.5,\"pause\":true}\n{\"t\":8.6,\"pause\":false}\n");
    // Nine seconds leaves time for the last input, at 8.6 s, before the run quits.
    auto first = RunHelixlab(
        "--headless --seconds 9 --data-dir '" + Data() + "' --input '" + input + "'", dir.Path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::string dump = (dir / "dump.json").string();
    auto second = RunHelixlab(
        "--headless --seconds 7 --data-dir '" + Data() + "' --dump-state '" + dump + "'",
        dir.Path());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto state = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(state["hero"]["level"], 2);
    // The 100 XP was spent on reaching level 2, so nothing is left over.
    EXPECT_EQ(state["hero"]["xp"], 0);
}

// The store itself is cut off inside a string, so no part of settings.json parses. The whole file
// must survive under a new name while a fresh one takes its place.
TEST_F(SaveRunTest, DamagedStoreIsKeptAndTheGameStarts) {
    std::filesystem::create_directories(dir / "data");
    const std::string damaged = "{\"_playerSave_template\": \"{\\\"<HeroData>k__Back";  // torn
    testutil::WriteFile(dir / "data" / "settings.json", damaged);
    auto r = RunHelixlab("--headless --seconds 7 --data-dir '" + Data() + "'", dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The game recovers with exit code 0, yet must still name the file on its error output.
    EXPECT_NE(r.err.find("settings.json"), std::string::npos) << r.err;
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
        // rfind with position 0 is a starts-with test, so whatever follows the prefix in the
        // backup's name does not matter.
        if (entry.path().filename().string().rfind("settings.json.damaged", 0) == 0) {
            kept = ReadAll(entry.path()) == damaged;
        }
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(WithoutLookups(Settings()["_playerSave_template"].get<std::string>()), kNewRecord);
}

// Here the store is valid JSON and only the record is wrong: its text parses, but to an array
// instead of an object. The backup therefore goes under another key of the same store, not into
// another file.
TEST_F(SaveRunTest, DamagedRecordIsBackedUpUnderItsOwnKey) {
    std::filesystem::create_directories(dir / "data");
    // The inner pair of a string and a value makes nlohmann build an object with one key.
    nlohmann::json store = {{"_playerSave_template", "[1,2,3]"}};
    testutil::WriteFile(dir / "data" / "settings.json", store.dump());
    auto r = RunHelixlab("--headless --seconds 7 --data-dir '" + Data() + "'", dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto settings = Settings();
    bool backedUp = false;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.key().rfind("_playerSave_template.damaged", 0) == 0) {
            backedUp = it.value() == "[1,2,3]";
        }
    }
    EXPECT_TRUE(backedUp) << settings.dump();
    // The original key must hold a usable new record again, beside the backup.
    EXPECT_EQ(WithoutLookups(settings["_playerSave_template"].get<std::string>()), kNewRecord);
}

}  // namespace
