/*
 * Checks how a PlayerStorage creates, saves, loads, levels up and repairs a player record, working
 * against real files in a scratch directory. The fixture wires one storage to a settings store and
 * to a balance with a level curve; a test loads or sets a record, changes the live data and saves
 * it. What reached the disk is read back through a second store opened on the same directory, so
 * the values held in memory cannot answer for the file. A record has to be loaded or set before it
 * can be changed or saved. Static events and switches are shared by the tests, so statics are
 * reset before and after each one.
 */
#include "game/progress/PlayerStorage.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/ScratchDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/GameStorage.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerDataJson.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// The damage tests also build backup keys from this one by appending ".damaged-1", ".damaged-2"
// and so on.
const char* Key = "_playerSave_template";

class PlayerStorageTest : public ::testing::Test {
protected:
    // Statics are reset before anything is wired, so that nothing left by an earlier test is seen.
    // The store is loaded here, but no player record exists until a test loads or sets one.
    void SetUp() override {
        engine::Statics::ResetAll();
        store.Load();
        storage.settingsStore = &store;
        storage.gameStorageSO = &game;
        // Requirements 100 (level 2), 150 (level 3), 200 (level 4), ...
        SetLevelCurve(engine::Curve::Linear({{2.f, 100.f}, {3.f, 150.f}, {10.f, 500.f}}));
        // The storage points to the game data and the balance inside it points back to the
        // storage. Both are fixture members, so they live equally long.
        game.gameParameters.Balance.playerStorageSO = &storage;
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    // Replaces the whole list with a single Level set, which lets a test swap the curve halfway
    // through. The curve is read at the level to be reached: with the points (2, 100) and (3,
    // 150), going from level 1 to 2 costs 100.
    void SetLevelCurve(engine::Curve curve) {
        PropertySet level;
        level.PlayerPropertyType = PropertyType::Level;
        level.BalanceCurve = std::move(curve);
        game.gameParameters.Balance.playerPropertySets = {level};
    }

    // Fetches the current record at each call, so it follows a record that was replaced. It
    // dereferences the pointer unchecked and needs a loaded or set record.
    HeroData& Hero() { return storage.ConcretePlayerData()->HeroData; }

    // Reads through a newly loaded store, so the result is what the file holds now. A missing key
    // gives "(absent)", which differs from any text the tests store.
    std::string Stored(const std::string& key) {
        engine::SettingsStore disk(dir.Path());
        disk.Load();
        return disk.Get(key, "(absent)");
    }

    // Must stay above the store, whose initializer calls dir.Path(): members are built in the
    // order they are declared. For the same reason the directory outlives the store.
    testutil::ScratchDir dir;
    engine::SettingsStore store{dir.Path()};
    GameStorage game;
    PlayerStorage storage;
};

TEST_F(PlayerStorageTest, EmptyStoreGivesNewRecordThatSaveWrites) {
    std::vector<bool> saves;
    auto sub = PlayerStorage::SavedAction.Subscribe([&](bool ok) { saves.push_back(ok); });
    EXPECT_EQ(storage.ConcretePlayerData(), nullptr);
    EXPECT_FALSE(storage.SavePlayer());  // nothing before loading
    EXPECT_FALSE(store.Has(Key));
    EXPECT_FALSE(std::filesystem::exists(store.FilePath()));

    storage.LoadPlayer();
    ASSERT_NE(storage.ConcretePlayerData(), nullptr);
    EXPECT_EQ(Hero().Level, 1);
    EXPECT_EQ(Hero().XP, 0);
    // A new record is not empty: it holds one Money item, with 25 as both its count and its total.
    const auto& items = storage.ConcretePlayerData()->Inventory.inventoryItems;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->ResourceType, ResourceType::Money);
    EXPECT_EQ(items[0]->Count, 25);
    EXPECT_EQ(items[0]->Total, 25);

    EXPECT_TRUE(storage.SavePlayer());
    EXPECT_EQ(Stored(Key), PlayerDataJson::ToJson(*storage.ConcretePlayerData()));
    // One entry only: the call refused before loading returned false without raising the event.
    EXPECT_EQ(saves, std::vector<bool>{true});

    // A save that cannot reach the disk says so.
    std::filesystem::remove(store.FilePath());
    // A directory takes the place of the file, and the entry inside it means that a plain remove
    // could not clear the way. The write therefore has to fail.
    std::filesystem::create_directory(store.FilePath());
    std::filesystem::create_directory(store.FilePath() / "occupied");
    // Without this change the save would be skipped as already written and would return true, so
    // the blocked path would not be tried.
    Hero().XP = 1;  // a document not written yet
    LogCapture log;
    EXPECT_FALSE(storage.SavePlayer());
    EXPECT_EQ(saves, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Quitting saves up to three times in a row: a document byte for byte the one just written is
// not written again; a changed one, or one whose last write failed, is.
TEST_F(PlayerStorageTest, ASaveOfTheDocumentJustWrittenIsSkipped) {
    std::vector<bool> saves;
    auto sub = PlayerStorage::SavedAction.Subscribe([&](bool ok) { saves.push_back(ok); });
    storage.LoadPlayer();
    ASSERT_TRUE(storage.SavePlayer());
    // A marker in the file shows whether anything writes it again.
    engine::SettingsStore marker(dir.Path());
    marker.Load();
    // Only this second store knows the marker. A later write by the fixture's store replaces the
    // file without it, so a marker still present means that nothing was written.
    marker.Set("marker", "untouched");
    ASSERT_TRUE(marker.Save());
    EXPECT_TRUE(storage.SavePlayer());
    EXPECT_TRUE(storage.SavePlayer());
    // A skipped save returns true like a written one but raises no event, hence one entry after
    // three calls.
    EXPECT_EQ(saves, std::vector<bool>{true});
    EXPECT_EQ(Stored("marker"), "untouched");

    // One more Money makes the document differ from the last one written, which is enough for the
    // next save to go to disk.
    storage.ConcretePlayerData()->Inventory.AddResource(ResourceType::Money, 1);
    EXPECT_TRUE(storage.SavePlayer());
    EXPECT_EQ(saves, (std::vector<bool>{true, true}));
    EXPECT_EQ(Stored("marker"), "(absent)");
    EXPECT_EQ(Stored(Key), PlayerDataJson::ToJson(*storage.ConcretePlayerData()));

    // A write that failed is tried again with the same document.
    std::filesystem::remove(store.FilePath());
    std::filesystem::create_directory(store.FilePath());
    std::filesystem::create_directory(store.FilePath() / "occupied");
    storage.ConcretePlayerData()->Inventory.AddResource(ResourceType::Money, 1);
    LogCapture log;
    EXPECT_FALSE(storage.SavePlayer());
    // Clears the directory with its content so that the path can be written again. The record
    // stays as it was at the failed save.
    std::filesystem::remove_all(store.FilePath());
    EXPECT_TRUE(storage.SavePlayer());
    // The entries stand for the first save, the changed one, the failed one and its retry. The two
    // skipped saves left none.
    EXPECT_EQ(saves, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(Stored(Key), PlayerDataJson::ToJson(*storage.ConcretePlayerData()));
}

TEST_F(PlayerStorageTest, SavedRecordLoadsBack) {
    storage.LoadPlayer();
    Hero().Level = 4;
    storage.ConcretePlayerData()->Rooms.GetRoomData(RoomType::Library).AddLevel(1);
    ASSERT_TRUE(storage.SavePlayer());

    engine::SettingsStore reopened(dir.Path());
    reopened.Load();
    // This storage is given no game data, only the store. Loading still logs no error, so a sound
    // record can be read without the balance.
    PlayerStorage next;
    next.settingsStore = &reopened;
    LogCapture log;
    next.LoadPlayer();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(next.ConcretePlayerData()->HeroData.Level, 4);
    // The room was raised by one level before saving, so 2 means that it began at level 1.
    EXPECT_EQ(next.ConcretePlayerData()->Rooms.roomDatas[0]->Level, 2);
    EXPECT_EQ(next.ConcretePlayerData()->Inventory.inventoryItems.size(), 1u);  // no extra 25
}

// One row of the table: the XP held at level 1 and the amount added, then the expected level,
// remaining XP and events in order.
struct XPCase {
    const char* name;
    int32_t startXP;
    int32_t add;
    int32_t level;
    int32_t xp;
    std::vector<std::string> events;
};

TEST_F(PlayerStorageTest, AddXPLevelsUpAlongTheCurve) {
    // Reaching level 2 costs 100 and level 3 costs 150. In "two levels", 260 - 100 = 160 and 160 -
    // 150 = 10, so the hero ends at level 3 with 10 XP. Each level-up reports XP 0 and then the
    // level; the remainder is reported once, at the end. The fifth row adds nothing, yet its 120
    // XP already exceeds 100, so the call still levels up.
    const XPCase cases[] = {
        {"short of the gap", 40, 59, 1, 99, {"XP(59)"}},
        {"exactly the gap", 40, 60, 2, 0, {"XP(0)", "Level", "XP(0)"}},
        {"past the gap", 40, 65, 2, 5, {"XP(0)", "Level", "XP(5)"}},
        {"two levels", 0, 260, 3, 10, {"XP(0)", "Level", "XP(0)", "Level", "XP(10)"}},
        {"surplus from a changed curve", 120, 0, 2, 20, {"XP(0)", "Level", "XP(20)"}},
        {"nothing", 0, 0, 1, 0, {"XP(0)"}},
    };
    for (const XPCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record puts the hero back at level 1 for each row.
        storage.SetConcretePlayerData(std::make_unique<PlayerData>());
        Hero().XP = c.startXP;
        std::vector<std::string> events;
        // Declared after the events vector, which its handlers capture by reference, and so
        // destroyed before it.
        engine::Subscriptions subs;
        subs.Add(HeroData::ChangedXP,
                 [&](int32_t xp) { events.push_back("XP(" + std::to_string(xp) + ")"); });
        subs.Add(HeroData::ChangedLevel, [&] { events.push_back("Level"); });
        storage.AddXP(c.add);
        EXPECT_EQ(Hero().Level, c.level);
        EXPECT_EQ(Hero().XP, c.xp);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(PlayerStorageTest, AddXPNeverLoopsForever) {
    storage.SetConcretePlayerData(std::make_unique<PlayerData>());
    // A curve that slipped past the loader: free levels from level 3 on.
    SetLevelCurve(engine::Curve::Linear({{2.f, 100.f}, {3.f, 0.f}}));
    LogCapture log;
    // 130 - 100 = 30 brings the hero to level 2. The requirement for level 3 is 0, which would
    // never use up XP, so levelling stops there with an error and the 30 is kept.
    storage.AddXP(130);
    EXPECT_EQ(Hero().Level, 2);
    EXPECT_EQ(Hero().XP, 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("XP requirement 0 for hero level 3"));

    // A huge amount against a tiny requirement stops after the cap and keeps the rest as XP,
    // which the next call turns into further levels.
    storage.SetConcretePlayerData(std::make_unique<PlayerData>());
    // Each level now costs 1 XP, so the number of level-ups in a call equals the XP it uses.
    SetLevelCurve(engine::Curve::Constant(1.f));
    storage.AddXP(5000);
    EXPECT_EQ(Hero().Level, 1 + PlayerStorage::MaxLevelUpsPerCall);
    EXPECT_EQ(Hero().XP, 5000 - PlayerStorage::MaxLevelUpsPerCall);
    // Adding nothing still works through the XP left over. The expected level needs a second full
    // round, so twice the cap must not exceed 5000.
    storage.AddXP(0);
    EXPECT_EQ(Hero().Level, 1 + 2 * PlayerStorage::MaxLevelUpsPerCall);
}

TEST_F(PlayerStorageTest, SwitchesAreAppliedOnLoad) {
    PlayerData silent;
    silent.GameSetting.SetMusicStatus(false);
    silent.GameSetting.SetSoundStatus(false);
    silent.GameSetting.SetVibrationStatus(false);
    // The record is put into the store's memory and not saved to disk: LoadPlayer reads from the
    // store object it was given.
    store.Set(Key, PlayerDataJson::ToJson(silent));
    // Shows that music was on beforehand, so that the load is what turns it off.
    ASSERT_TRUE(SoundManager::CanPlayMusic);
    storage.LoadPlayer();
    EXPECT_FALSE(SoundManager::CanPlayMusic);
    EXPECT_FALSE(SoundManager::CanPlaySounds);
    EXPECT_FALSE(VibrationController::CanVibration);

    storage.ConcretePlayerData()->GameSetting.SetSoundStatus(true);
    // Applies the settings of the current record again. Sound comes back on, while music stays off
    // because its setting was not changed.
    storage.ApplyPlayerSettings();
    EXPECT_FALSE(SoundManager::CanPlayMusic);
    EXPECT_TRUE(SoundManager::CanPlaySounds);
}

TEST_F(PlayerStorageTest, UnreadableRecordIsKeptAndANewOneStarted) {
    // The text breaks off inside a key, so the parser rejects it as a whole and no member can be
    // recovered.
    const std::string damaged = R"({"<HeroData>k__BackingField":{"<Level>k__Back)";
    store.Set(Key, damaged);
    // With number 1 taken, the new copy has to go to ".damaged-2" and leave the earlier one alone.
    store.Set(std::string(Key) + ".damaged-1", "an earlier backup");
    ASSERT_TRUE(store.Save());

    LogCapture log;
    storage.LoadPlayer();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string error = log.Messages(LogLevel::Error)[0];
    // The single error has to name the file, the cause, the key of the copy and what happens next.
    EXPECT_NE(error.find(store.FilePath().string()), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_NE(error.find("_playerSave_template.damaged-2"), std::string::npos) << error;
    EXPECT_NE(error.find("starting a new record"), std::string::npos) << error;
    EXPECT_EQ(storage.ConcretePlayerData()->Inventory.GetResourceCount(ResourceType::Money), 25);

    // On disk at once: the copy, the earlier copy, and the original still in place.
    EXPECT_EQ(Stored(std::string(Key) + ".damaged-2"), damaged);
    EXPECT_EQ(Stored(std::string(Key) + ".damaged-1"), "an earlier backup");
    EXPECT_EQ(Stored(Key), damaged);

    // The next save replaces the original only; the copies stay.
    ASSERT_TRUE(storage.SavePlayer());
    EXPECT_EQ(Stored(Key), PlayerDataJson::ToJson(*storage.ConcretePlayerData()));
    EXPECT_EQ(Stored(std::string(Key) + ".damaged-2"), damaged);
    EXPECT_EQ(Stored(std::string(Key) + ".damaged-1"), "an earlier backup");
}

TEST_F(PlayerStorageTest, PartlyDamagedRecordKeepsWhatCanBeRead) {
    PlayerData progress;
    progress.HeroData.Level = 9;
    progress.Inventory.AddResource(ResourceType::DNA, 70);
    std::string text = PlayerDataJson::ToJson(progress);
    const std::string xp = R"("<XP>k__BackingField":0)";
    // The search text must match the serialized form exactly. If it were not found, replace would
    // throw on the npos position.
    text.replace(text.find(xp), xp.size(), R"("<XP>k__BackingField":"lots")");
    store.Set(Key, text);

    LogCapture log;
    storage.LoadPlayer();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains("/<HeroData>k__BackingField/<XP>k__BackingField: expected an integer"));
    EXPECT_TRUE(log.Contains("continuing with what could be read"));
    EXPECT_EQ(Hero().Level, 9);
    // Only the XP falls back to its initial 0; the level in the same object and the inventory keep
    // their stored values.
    EXPECT_EQ(Hero().XP, 0);
    EXPECT_EQ(storage.ConcretePlayerData()->Inventory.GetResourceCount(ResourceType::DNA), 70);
    EXPECT_EQ(Stored(std::string(Key) + ".damaged-1"), text);
}

TEST_F(PlayerStorageTest, WithoutServicesNothingCrashes) {
    // Neither a settings store nor game data is set, so every call below has to manage without
    // them.
    PlayerStorage bare;
    LogCapture log;
    bare.LoadPlayer();
    ASSERT_NE(bare.ConcretePlayerData(), nullptr);
    bare.AddXP(500);  // no balance: XP is kept, no level-up
    EXPECT_EQ(bare.ConcretePlayerData()->HeroData.XP, 500);
    EXPECT_FALSE(bare.SavePlayer());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace

namespace {

TEST_F(PlayerStorageTest, AFaultCostsOnlyItsMemberWhichTheBackupRestores) {
    // Saved twice: at level 3, then at level 4 with 90 money more; the first is the backup.
    storage.LoadPlayer();
    // Starting from an empty store is not damage, so there is no notice.
    EXPECT_TRUE(storage.damageNotice.empty());
    Hero().Level = 3;
    ASSERT_TRUE(storage.SavePlayer());
    Hero().Level = 4;
    storage.ConcretePlayerData()->Inventory.AddResource(ResourceType::Money, 90);
    ASSERT_TRUE(storage.SavePlayer());

    // The hero's level turns into something no reader takes; the inventory is sound.
    std::string text = Stored(Key);
    const std::string level = R"("<Level>k__BackingField":4)";
    text.replace(text.find(level), level.size(), R"("<Level>k__BackingField":"four")");
    // Written over the file as a damaged disk would, not through a save (which would make the
    // level-4 store the backup).
    nlohmann::json file = nlohmann::json::parse(testutil::ReadFile(dir / "settings.json"));
    // Only the main file gets the faulty text. The backup beside it still holds the level-3 save.
    file[Key] = text;
    testutil::WriteFile(dir / "settings.json", file.dump(2));

    engine::SettingsStore reopened(dir.Path());
    reopened.Load();
    PlayerStorage again;
    again.settingsStore = &reopened;
    again.gameStorageSO = &game;
    LogCapture log;
    again.LoadPlayer();
    EXPECT_EQ(again.ConcretePlayerData()->HeroData.Level, 3);  // from the backup
    // 25 + 90 = 115 comes from the damaged main record. The backup was written before the 90 were
    // added, so taking the inventory from there would give 25.
    EXPECT_EQ(again.ConcretePlayerData()->Inventory.GetResourceCount(ResourceType::Money), 115);
    EXPECT_EQ(again.damageNotice,
              "Your save was damaged; progress restored from settings.json.bak");
    EXPECT_TRUE(log.Contains("took <HeroData>k__BackingField from the backup"));
    EXPECT_EQ(reopened.Get(std::string(Key) + ".damaged-1"), text);
}

TEST_F(PlayerStorageTest, OutOfRangeValuesAreMendedAndTheOriginalKept) {
    storage.LoadPlayer();
    // A negative number is still a valid integer, so it is saved and parsed without complaint.
    // Only the range hook below deals with it.
    Hero().XP = -5;
    ASSERT_TRUE(storage.SavePlayer());
    const std::string original = Stored(Key);

    engine::SettingsStore reopened(dir.Path());
    reopened.Load();
    PlayerStorage again;
    again.settingsStore = &reopened;
    again.gameStorageSO = &game;
    // The hook changes the loaded record in place and returns 1 after mending one value.
    again.mendOutOfRange = [](PlayerData& data) {
        data.HeroData.XP = 0;
        return 1;
    };
    again.LoadPlayer();
    EXPECT_EQ(again.ConcretePlayerData()->HeroData.XP, 0);
    // The copy holds the text as it was before mending, with the -5 still in it.
    EXPECT_EQ(Stored(std::string(Key) + ".damaged-1"), original);
    EXPECT_TRUE(again.damageNotice.empty());
}

}  // namespace
