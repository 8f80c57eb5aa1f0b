/*
 * Checks that a save with an unusable battle world or level is mended to world 1, level 1, and
 * that good progress is left alone. The parameterized test goes the whole way: it writes a save to
 * disk, starts the real game on it and compares the loaded record, the log and the level strip in
 * the hub. The last test calls LevelStorage::MendBattleProgress directly on records in memory,
 * which covers more values without a session.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/combat/LevelStorage.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataJson.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/LevelDivision.h"
#include "game/ui/LevelProgressionPanel.h"
#include "support/SessionFixture.h"

namespace scenetest {
namespace {

// The worlds are kept as plain integers, since a save can hold numbers that stand for no world.
// The same numbers are used for the cast and in the expected warning.
struct SavedWorldCase {
    int world;      // as stored
    int level;      // as stored
    int wantWorld;  // after loading
    int wantLevel;
    bool warned;
};

// The real game starting from a save whose battle progress is given, watched up to the hub.
class SavedBattleWorldTest : public SessionFixture,
                             public ::testing::WithParamInterface<SavedWorldCase> {};

TEST_P(SavedBattleWorldTest, TheHubShowsAPlayableWorldFromTheFirstLoad) {
    const SavedWorldCase& c = GetParam();
    {
        // The save has to be on disk before the session starts. The block also ends the store's
        // life there, so it does not stay open beside the running game.
        PlayerData saved;
        saved.BattleZone.SetWorld(static_cast<WorldType>(c.world));
        saved.BattleZone.SetLevel(c.level);
        // Independent of world and level, and expected to survive the mending.
        saved.BattleZone.TotalLevel = 6;
        engine::SettingsStore store(dir.Path());
        // The key comes from a default PlayerStorage, so the test follows if the game's key
        // changes.
        store.Set(PlayerStorage().playerPrefsSaveString, PlayerDataJson::ToJson(saved));
        ASSERT_TRUE(store.Save());
    }
    engine::LogCapture log;
    Begin();
    if (HasFatalFailure())
        return;
    session->Start();
    RunUntil(8.0);  // the hub's game panel is up; no battle has been chosen yet

    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(static_cast<int>(Record()->BattleZone.WorldType), c.wantWorld);
    EXPECT_EQ(Record()->BattleZone.Level, c.wantLevel);
    EXPECT_EQ(Record()->BattleZone.TotalLevel, 6) << "the played total is kept";
    const std::string warning =
        "the saved battle world " + std::to_string(c.world) + " is not a battle world";
    // Compares both ways: a bad world must be reported with its stored number, and a good one must
    // not cause the warning.
    EXPECT_EQ(log.Contains(warning), c.warned);

    // The level strip drew the mended world.
    auto* strip = session->World().FindObjectOfType<LevelProgressionPanel>(true);
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->levelStorageSO, nullptr);
    const WorldType world = static_cast<WorldType>(c.wantWorld);
    const int levels = strip->levelStorageSO->GetLevelCount(world);
    // With no levels, the count below would match even if the strip had drawn nothing.
    ASSERT_GT(levels, 0);
    // Counts the busy divisions and not the length of the list, because idle ones are not part of
    // the strip shown.
    int shown = 0;
    for (LevelDivision* d : strip->levelDivisions)
        shown += d->IsBusy() ? 1 : 0;
    EXPECT_EQ(shown, levels);
    ASSERT_NE(strip->worldImage, nullptr);
    EXPECT_EQ(strip->worldImage->sprite, strip->levelStorageSO->GetWorldIcon(world));
}

// World 0 with level 3 becomes world 1, level 1: the level is reset along with the world, as it
// belonged to a world that does not exist. World 2 with level 3 is valid and comes through
// unchanged, without a warning.
INSTANTIATE_TEST_SUITE_P(Worlds, SavedBattleWorldTest,
                         ::testing::Values(SavedWorldCase{0, 3, 1, 1, true},
                                           SavedWorldCase{99, 2, 1, 1, true},
                                           SavedWorldCase{2, 3, 2, 3, false}));

// The mending itself, for records that reach the levels by other ways than a load.
TEST(LevelStorageMendTest, OnlyBadBattleProgressChanges) {
    struct Case {
        int world, level, wantWorld, wantLevel;
        bool changed;
    };
    // A bad level is enough by itself: world 1 with level 0 becomes 1/1 and counts as changed. The
    // pair 1/1 gives the same result but reports no change, so the return value tells whether
    // anything was mended, not what the outcome is.
    for (const Case& c :
         {Case{0, 4, 1, 1, true}, Case{99, 4, 1, 1, true}, Case{-3, 4, 1, 1, true},
          Case{1, 0, 1, 1, true}, Case{2, 5, 2, 5, false}, Case{1, 1, 1, 1, false}}) {
        PlayerData data;
        data.BattleZone.SetWorld(static_cast<WorldType>(c.world));
        data.BattleZone.SetLevel(c.level);
        // The record is mended in place, so the two checks below read the same object.
        EXPECT_EQ(LevelStorage::MendBattleProgress(data), c.changed) << c.world << "/" << c.level;
        EXPECT_EQ(static_cast<int>(data.BattleZone.WorldType), c.wantWorld) << c.world;
        EXPECT_EQ(data.BattleZone.Level, c.wantLevel) << c.world << "/" << c.level;
    }
}

}  // namespace
}  // namespace scenetest
