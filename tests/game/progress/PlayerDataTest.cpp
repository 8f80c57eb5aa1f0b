/*
 * Checks the in-memory player record: its starting values, the lookups that create missing
 * entries, the counters, and the static events these raise. Those events are shared by the whole
 * process, so the fixture resets the statics before and after each test. Tests that care about
 * events call RecordEvents before the action, and the listeners append text to one list. Comparing
 * that whole list checks order, number and, for XP, the value, so an extra event fails as surely
 * as a missing one.
 */
#include "game/progress/PlayerData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Statics.h"

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    void TearDown() override { engine::Statics::ResetAll(); }

    // Every static event of the record, in the order raised.
    void RecordEvents() {
        // The value is written into the text as the event arrives, so a later change of XP can't
        // alter what was recorded.
        subs.Add(HeroData::ChangedXP,
                 [this](int32_t xp) { events.push_back("ChangedXP(" + std::to_string(xp) + ")"); });
        subs.Add(HeroData::ChangedLevel, [this] { events.push_back("ChangedLevel"); });
        subs.Add(BattleZoneData::OnAddLevel, [this] { events.push_back("OnAddLevel"); });
        subs.Add(MutantsData::MutantDataAdded, [this] { events.push_back("MutantDataAdded"); });
        subs.Add(MinionData::OnAddedMinion, [this] { events.push_back("OnAddedMinion"); });
    }

    // Has to outlive RecordEvents, which only fills it; the listeners are needed until the end of
    // the test body.
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

TEST_F(PlayerDataTest, NewRecordDefaults) {
    PlayerData data;
    EXPECT_EQ(data.HeroData.Level, 1);
    EXPECT_EQ(data.HeroData.XP, 0);
    EXPECT_EQ(data.BattleZone.Level, 1);
    EXPECT_EQ(data.BattleZone.TotalLevel, 1);
    EXPECT_EQ(data.BattleZone.WorldType, WorldType::World_01);
    EXPECT_TRUE(data.Inventory.inventoryItems.empty());
    EXPECT_TRUE(data.Rooms.roomDatas.empty());
    EXPECT_TRUE(data.MutantsData.mutantDatas.empty());
    EXPECT_TRUE(data.MinionsData.minionDatas.empty());
    EXPECT_TRUE(data.PlayerTutorial.playerTutorialSteps.empty());
    // Stops the test on a wrong size, because the loop below indexes four elements and would
    // otherwise read past the end.
    ASSERT_EQ(data.PlayerPropertiesValues.propertyValues.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Position equals enum value: the property with value i sits at index i.
        EXPECT_EQ(data.PlayerPropertiesValues.propertyValues[i]->PropertyType, PropertyType(i));
        EXPECT_EQ(data.PlayerPropertiesValues.propertyValues[i]->Level, 1);
    }
    EXPECT_TRUE(data.GameSetting.IsMusicOn);
    EXPECT_TRUE(data.GameSetting.IsSoundOn);
    EXPECT_TRUE(data.GameSetting.IsVibrationOn);
}

TEST_F(PlayerDataTest, HeroLevelAndXPEvents) {
    RecordEvents();
    HeroData hero;
    hero.AddXP(30);
    EXPECT_EQ(hero.XP, 30);
    // Gaining a level discards the 30 XP, and the reset to 0 is announced before ChangedLevel.
    hero.AddLevel(1);
    EXPECT_EQ(hero.Level, 2);
    EXPECT_EQ(hero.XP, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"ChangedXP(30)", "ChangedXP(0)", "ChangedLevel"}));
}

TEST_F(PlayerDataTest, BattleZoneCounters) {
    RecordEvents();
    BattleZoneData battle;
    for (int i = 0; i < 3; ++i)
        battle.Add();
    EXPECT_EQ(battle.Level, 4);
    EXPECT_EQ(battle.TotalLevel, 4);
    // SetLevel moves only Level, so TotalLevel keeps 4 from the three additions. Neither setter
    // raises OnAddLevel, which is why the list below holds exactly three entries.
    battle.SetLevel(1);
    battle.SetWorld(WorldType::World_02);
    EXPECT_EQ(battle.Level, 1);
    EXPECT_EQ(battle.TotalLevel, 4);
    EXPECT_EQ(battle.WorldType, WorldType::World_02);
    EXPECT_EQ(events, std::vector<std::string>(3, "OnAddLevel"));
}

TEST_F(PlayerDataTest, LookupsCreateOnceAndKeepAddresses) {
    PlayerData data;
    RoomData& lab = data.Rooms.GetRoomData(RoomType::Laboratory);
    EXPECT_EQ(lab.Type, RoomType::Laboratory);
    EXPECT_EQ(lab.RoomState, RoomData::State::Locked);
    EXPECT_EQ(lab.Level, 1);
    // References stay valid while later lookups grow the lists.
    for (int t = 1; t <= 4; ++t)
        data.Rooms.GetRoomData(RoomType(t));
    EXPECT_EQ(&data.Rooms.GetRoomData(RoomType::Laboratory), &lab);
    // Laboratory plus the four types from the loop; the repeated Laboratory lookups added nothing.
    EXPECT_EQ(data.Rooms.roomDatas.size(), 5u);

    RoomPartData& part = lab.GetRoomPart(3);
    EXPECT_EQ(part.PartIndex, 3);
    EXPECT_EQ(part.PartState, RoomState::Locked);
    // Index 3 already exists, so the ten lookups create nine parts and the list ends at ten, with
    // index 3 still in front.
    for (int i = 0; i < 10; ++i)
        lab.GetRoomPart(i);
    EXPECT_EQ(&lab.GetRoomPart(3), &part);
    EXPECT_EQ(lab.roomParts.size(), 10u);
    EXPECT_EQ(lab.roomParts[0]->PartIndex, 3);  // in order of first lookup

    MinionData& minions = data.MinionsData.GetMinionData(RoomType::Library);
    EXPECT_EQ(minions.MinionCount, 0);
    EXPECT_EQ(minions.MinionLevel, 1);
    EXPECT_EQ(&data.MinionsData.GetMinionData(RoomType::Library), &minions);
    EXPECT_EQ(data.MinionsData.minionDatas.size(), 1u);

    PlayerTutorialStep& step = data.PlayerTutorial.GetPlayerTutorialStep(7);
    EXPECT_FALSE(data.PlayerTutorial.GetTutorialStatus(7));
    // Writes to the step already created for 7, so the change shows through the reference taken
    // above.
    data.PlayerTutorial.SetCompletedStatus(7, true);
    EXPECT_TRUE(step.Completed);
    EXPECT_FALSE(data.PlayerTutorial.GetTutorialStatus(8));  // reading creates
    EXPECT_EQ(data.PlayerTutorial.playerTutorialSteps.size(), 2u);
}

TEST_F(PlayerDataTest, CollectedResourcesPerOwner) {
    RoomData room(RoomType::Science);
    room.GetCollectedResource(ResourceType::DNA).Add(5);
    // Finds the entry made by the first lookup, giving 5 + 2 = 7. A second DNA entry would make
    // the size below 3.
    room.GetCollectedResource(ResourceType::DNA).Add(2);
    room.GetCollectedResource(ResourceType::Money).Set(9);
    ASSERT_EQ(room.collectedResources.size(), 2u);
    EXPECT_EQ(room.GetCollectedResource(ResourceType::DNA).Count, 7);
    EXPECT_EQ(room.GetCollectedResource(ResourceType::Money).Count, 9);
    // Removes the entries instead of setting their counts to zero; the DNA lookup afterwards
    // creates a new one that starts at 0.
    room.ClearCollected();
    EXPECT_TRUE(room.collectedResources.empty());
    EXPECT_EQ(room.GetCollectedResource(ResourceType::DNA).Count, 0);

    RoomPartData part(2);
    part.GetCollectedResource(ResourceType::Money).Add(4);
    // Changing the state must leave collected resources alone: the 4 Money are still there.
    part.SetPartState(RoomState::Unlocked);
    EXPECT_EQ(part.GetCollectedResource(ResourceType::Money).Count, 4);
    EXPECT_EQ(part.PartState, RoomState::Unlocked);
}

TEST_F(PlayerDataTest, MutantsAddedOnceAndCountedWhenAvailable) {
    RecordEvents();
    MutantsData mutants;
    // Unlike GetTutorialStatus, this query adds no entry for an unknown type; it just answers
    // false.
    EXPECT_FALSE(mutants.AvialableData(MutantType::Storm));
    EXPECT_TRUE(mutants.mutantDatas.empty());  // asking did not create

    MutantData& storm = mutants.GetMutantData(MutantType::Storm);
    EXPECT_EQ(storm.Level, 1);
    EXPECT_FALSE(storm.Avialable);
    EXPECT_EQ(&mutants.GetMutantData(MutantType::Storm), &storm);
    // Two lookups, one event: MutantDataAdded is raised on creation, not on finding an existing
    // entry.
    EXPECT_EQ(events, std::vector<std::string>{"MutantDataAdded"});

    mutants.GetMutantData(MutantType::Angel).SetAvialableStatus(true);
    // Count covers available mutants only. Two entries exist here, but Storm is not yet available,
    // so the result is 1.
    EXPECT_EQ(mutants.Count(), 1);
    EXPECT_TRUE(mutants.AvialableData(MutantType::Angel));
    EXPECT_FALSE(mutants.AvialableData(MutantType::Storm));
    storm.SetAvialableStatus(true);
    EXPECT_EQ(mutants.Count(), 2);
    EXPECT_EQ(mutants.MutantDatas().size(), 2u);

    int changes = 0;
    auto sub = storm.OnChange.Subscribe([&] { ++changes; });
    // Raises the level from 1 to 3 with a single OnChange, not one for each level.
    storm.AddLevel(2);
    EXPECT_EQ(storm.Level, 3);
    EXPECT_EQ(changes, 1);

    // Constructing a MutantData directly does not register it anywhere, so the list still has two
    // entries. Level 0 is accepted as given.
    MutantData placeholder(MutantType::None, 0);
    EXPECT_EQ(placeholder.Level, 0);
    EXPECT_EQ(mutants.mutantDatas.size(), 2u);
}

TEST_F(PlayerDataTest, MinionCountsAndUpgrade) {
    RecordEvents();
    MinionData minion(RoomType::Library);
    // Indexed by the number of minions: an upgrade is available with 0 or 1 and no longer from 2
    // on. The check runs before AddCount, so count matches the minions held at that moment.
    const bool expected[] = {true, true, false, false};
    for (int count = 0; count < 4; ++count) {
        EXPECT_EQ(minion.AvialableUpgrade(), expected[count]) << count << " minions";
        minion.AddCount(1);
    }
    minion.AddLevel(2);
    EXPECT_EQ(minion.MinionLevel, 3);
    // One event for each of the four AddCount calls; AddLevel raises none.
    EXPECT_EQ(events, std::vector<std::string>(4, "OnAddedMinion"));
}

TEST_F(PlayerDataTest, PropertyLevels) {
    PropertiesValues values;
    EXPECT_EQ(values.GetPropertyLevel(PropertyType::Speed), 1);
    values.UpgradeProperty(PropertyType::Speed, 4);  // an absolute level
    // The level is replaced, not summed: 4 and then 5 gives 5. The other properties stay at 1 and
    // no entry is added.
    values.UpgradeProperty(PropertyType::Speed, 5);
    EXPECT_EQ(values.GetPropertyLevel(PropertyType::Speed), 5);
    EXPECT_EQ(values.GetPropertyLevel(PropertyType::Force), 1);
    EXPECT_EQ(values.propertyValues.size(), 4u);

    GameSetting settings;
    settings.SetMusicStatus(false);
    settings.SetSoundStatus(false);
    EXPECT_FALSE(settings.IsMusicOn);
    EXPECT_FALSE(settings.IsSoundOn);
    EXPECT_TRUE(settings.IsVibrationOn);
}

TEST_F(PlayerDataTest, StaticEventsAreClearedByReset) {
    RecordEvents();
    // Drops the listeners while subs still holds their subscriptions. Without the reset, the calls
    // below would record ChangedXP, ChangedLevel and MutantDataAdded.
    engine::Statics::ResetAll();
    HeroData hero;
    hero.AddLevel(1);
    MutantsData mutants;
    mutants.GetMutantData(MutantType::Jager);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(HeroData::ChangedXP.HasListeners());
}

}  // namespace
