/*
 * Checks how the saved world and level number are turned into a level template, and how the list
 * of worlds is loaded. GetCurrencyLevel does more than look up a name: it writes the save back
 * when the number runs past the world's last level or the world is no battle world. The first
 * tests therefore check both the returned name and the player data that the storage points to. The
 * loader test hands JSON documents straight to the loader, with a lookup function in place of
 * template files.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/LevelStorage.h"
#include "game/combat/LevelStorageLoader.h"
#include "game/progress/PlayerStorage.h"

namespace {

// Two worlds of five levels each: "W1L1".."W1L5", "W2L1".."W2L5".
class LevelStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        // The player data must exist before Battle is called, which dereferences it.
        storage.SetConcretePlayerData(std::make_unique<PlayerData>());
        // The levels point at the storage member, which is declared before them and so is
        // destroyed after them.
        levels.playerStorageSO = &storage;
        for (WorldType world : {WorldType::World_01, WorldType::World_02}) {
            WorldPair pair;
            pair.WorldType = world;
            pair.Icon = world == WorldType::World_01 ? "icon1" : "icon2";
            // The enum's number goes into the name, so the third level of World_02 is "W2L3".
            for (int n = 1; n <= 5; ++n)
                pair.levels.push_back("W" + std::to_string(static_cast<int>(world)) + "L" +
                                      std::to_string(n));
            levels.worldPairs.push_back(pair);
        }
    }
    // Gives the live save data by reference, so the tests see what GetCurrencyLevel writes into
    // it.
    BattleZoneData& Battle() { return storage.ConcretePlayerData()->BattleZone; }

    engine::LogCapture log;
    PlayerStorage storage;
    LevelStorage levels;
};

TEST_F(LevelStorageTest, LevelNumberPicksTheTemplateAndFinishedWorldsRollOver) {
    struct Case {
        WorldType world;
        int level;
        const char* expected;
        WorldType worldAfter;
        int levelAfter;
    };
    // Numbers 1 to 5 are kept. Level 6 opens the next world at level 1, and World_02 leads round
    // to World_01. The surplus is not carried over: level 40 also ends at level 1 of the next
    // world, not some worlds further on.
    const Case cases[] = {
        {WorldType::World_01, 1, "W1L1", WorldType::World_01, 1},
        {WorldType::World_01, 5, "W1L5", WorldType::World_01, 5},
        {WorldType::World_01, 6, "W2L1", WorldType::World_02, 1},
        {WorldType::World_02, 3, "W2L3", WorldType::World_02, 3},
        {WorldType::World_02, 6, "W1L1", WorldType::World_01, 1},
        {WorldType::World_02, 40, "W1L1", WorldType::World_01, 1},
    };
    for (const Case& c : cases) {
        Battle().SetWorld(c.world);
        Battle().SetLevel(c.level);
        EXPECT_EQ(levels.GetCurrencyLevel(), c.expected) << c.level;
        EXPECT_EQ(Battle().WorldType, c.worldAfter) << c.level;
        EXPECT_EQ(Battle().Level, c.levelAfter) << c.level;
    }
    // Rolling over is normal play and must not be logged as a damaged save.
    EXPECT_FALSE(log.Contains("not a battle world"));
}

TEST_F(LevelStorageTest, ASaveOutsideTheBattleWorldsIsMendedWithAWarning) {
    // None of these values is a battle world. The saved level 3 is dropped with the world, so play
    // starts again at "W1L1".
    for (int world : {0, 7, -1}) {
        // Cleared in each round, so a warning left from the value before cannot satisfy the check.
        log.Clear();
        Battle().SetWorld(static_cast<WorldType>(world));
        Battle().SetLevel(3);
        EXPECT_EQ(levels.GetCurrencyLevel(), "W1L1") << world;
        EXPECT_EQ(Battle().WorldType, WorldType::World_01);
        EXPECT_EQ(Battle().Level, 1);
        EXPECT_TRUE(log.Contains("not a battle world")) << world;
    }
}

TEST_F(LevelStorageTest, NoPlayableWorldEndsWithAnErrorInsteadOfLoopingForEver) {
    // With no worlds at all there is nothing to move on to, so the search has to stop by itself
    // and return an empty name.
    levels.worldPairs.clear();
    EXPECT_EQ(levels.GetCurrencyLevel(), "");
    EXPECT_TRUE(log.Contains("no world holds a level"));
}

TEST_F(LevelStorageTest, CountsIconsAndTheNextWorld) {
    EXPECT_EQ(levels.GetLevelCount(WorldType::World_02), 5);
    // A world without an entry in the list counts as having no levels.
    EXPECT_EQ(levels.GetLevelCount(WorldType::Hub), 0);
    EXPECT_EQ(levels.GetWorldIcon(WorldType::World_02), "icon2");
    EXPECT_EQ(LevelStorage::GetNextWorld(WorldType::Hub), WorldType::World_01);
    EXPECT_EQ(LevelStorage::GetNextWorld(WorldType::World_01), WorldType::World_02);
    EXPECT_EQ(LevelStorage::GetNextWorld(WorldType::World_02), WorldType::World_01);
    WorldPair pair;
    pair.levels = {"a", "b"};
    // Level numbers start at 1, so a world of two levels accepts 2 and refuses both 0 and 3.
    EXPECT_FALSE(pair.isAvialableLevel(0));
    EXPECT_TRUE(pair.isAvialableLevel(2));
    EXPECT_FALSE(pair.isAvialableLevel(3));
}

TEST(LevelStorageLoaderTest, RefusesContentTheGameCouldNotPlayNamingThePath) {
    // There is no object called Spawn in this template and yet it passes: the loader asks for a
    // Level with a SpawnPoint entry and does not follow the reference.
    const nlohmann::ordered_json good = {
        {"components", {{{"type", "Level"}, {"SpawnPoint", "@Spawn"}}}}};
    const nlohmann::ordered_json noSpawn = {{"components", {{{"type", "Level"}}}}};
    // Returns the address of a local document, or null for an unknown name, which the loader
    // reports as a missing template.
    auto lookup = [&](std::string_view name) -> const nlohmann::ordered_json* {
        if (name == "Good")
            return &good;
        if (name == "NoSpawn")
            return &noSpawn;
        return nullptr;
    };
    auto world = [](const char* type, nlohmann::ordered_json list) {
        return nlohmann::ordered_json{{"WorldType", type}, {"levels", list}};
    };
    struct Case {
        nlohmann::ordered_json document;
        const char* path;
        const char* message;
    };
    // The path must match exactly, the message only has to contain the given words. The Hub case
    // also lacks World_01 but is reported at its own WorldType, so a wrong world is found before a
    // missing one.
    const Case cases[] = {
        {{{"worlds",
           {world("World_01", {"Good"}), world("World_02", nlohmann::ordered_json::array())}}},
         "/worlds/1/levels",
         "at least one level"},
        {{{"worlds", {world("World_01", {"Good", "NoSpawn"}), world("World_02", {"Good"})}}},
         "/worlds/0/levels/1",
         "SpawnPoint"},
        {{{"worlds", {world("World_01", {"Missing"}), world("World_02", {"Good"})}}},
         "/worlds/0/levels/0",
         "no template"},
        {{{"worlds", {world("Hub", {"Good"}), world("World_02", {"Good"})}}},
         "/worlds/0/WorldType",
         "not a battle world"},
        {{{"worlds", {world("World_01", {"Good"})}}}, "/worlds", "World_02"},
    };
    for (const Case& c : cases) {
        LevelStorage out;
        try {
            LevelStorageLoader::Load(c.document, "content/levels.json", lookup, out);
            // Reached only when the load did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << c.document.dump();
        } catch (const engine::JsonError& error) {
            EXPECT_EQ(error.Path(), c.path) << c.document.dump();
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.what();
            EXPECT_EQ(error.File(), "content/levels.json");
        }
    }
    LevelStorage out;
    // The same template may stand twice in a world and counts as two levels.
    LevelStorageLoader::Load(
        {{"worlds", {world("World_01", {"Good", "Good"}), world("World_02", {"Good"})}}},
        "content/levels.json", lookup, out);
    EXPECT_EQ(out.GetLevelCount(WorldType::World_01), 2);
}

}  // namespace
