#include "game/progress/PlayerDataJson.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"

namespace {

using nlohmann::ordered_json;

// A new record with its 25 starting money, as written by a new player's first save.
const std::string NewRecordDocument =
    R"({"<HeroData>k__BackingField":{"<Level>k__BackingField":1,"<XP>k__BackingField":0},)"
    R"("<BattleZone>k__BackingField":{"<Level>k__BackingField":1,"<TotalLevel>k__BackingField":1,)"
    R"("<WorldType>k__BackingField":1},)"
    R"("<Inventory>k__BackingField":{"inventoryItems":[{"<ResourceType>k__BackingField":0,)"
    R"("<Count>k__BackingField":25,"<Total>k__BackingField":25}]},)"
    R"("<Rooms>k__BackingField":{"roomDatas":[]},)"
    R"("<MutantsData>k__BackingField":{"mutantDatas":[]},)"
    R"("<MinionsData>k__BackingField":{"minionDatas":[]},)"
    R"("<PlayerPropertiesValues>k__BackingField":{"propertyValues":[)"
    R"({"<PropertyType>k__BackingField":0,"<Level>k__BackingField":1},)"
    R"({"<PropertyType>k__BackingField":1,"<Level>k__BackingField":1},)"
    R"({"<PropertyType>k__BackingField":2,"<Level>k__BackingField":1},)"
    R"({"<PropertyType>k__BackingField":3,"<Level>k__BackingField":1}]},)"
    R"("<PlayerTutorial>k__BackingField":{"playerTutorialSteps":[]},)"
    R"("<GameSetting>k__BackingField":{"<IsMusicOn>k__BackingField":true,)"
    R"("<IsSoundOn>k__BackingField":true,"<IsVibrationOn>k__BackingField":true}})";

std::unique_ptr<PlayerData> NewRecord() {
    auto data = std::make_unique<PlayerData>();
    data->Inventory.AddResource(ResourceType::Money, 25);
    return data;
}

// Names the first differing character, so a wrong member name or order is easy to find.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    auto around = [&](const std::string& s) { return s.substr(i < 20 ? 0 : i - 20, 60); };
    return ::testing::AssertionFailure()
           << "first difference at character " << i << "\n  actual:   ..." << around(actual)
           << "\n  expected: ..." << around(expected);
}

std::unique_ptr<PlayerData> PopulatedRecord() {
    auto data = NewRecord();
    data->HeroData.Level = 7;
    data->HeroData.XP = 130;
    data->BattleZone.Add();
    data->BattleZone.SetWorld(WorldType::World_02);
    data->Inventory.AddResource(ResourceType::DNA, 12);
    data->Inventory.DropResource(ResourceType::Money, 20);
    RoomData& library = data->Rooms.GetRoomData(RoomType::Library);
    library.SetRoomState(RoomState::Unlocked);
    library.AddLevel(2);
    library.GetCollectedResource(ResourceType::Money).Add(40);
    library.GetRoomPart(2).SetPartState(RoomState::Unlocked);
    library.GetRoomPart(0).GetCollectedResource(ResourceType::DNA).Add(3);
    data->Rooms.GetRoomData(RoomType::Barracks);
    MutantData& wolverine = data->MutantsData.GetMutantData(MutantType::Wolverine);
    wolverine.SetAvialableStatus(true);
    wolverine.AddLevel(4);
    wolverine.GetCollectedResource(ResourceType::DNA).Add(8);
    data->MutantsData.GetMutantData(MutantType::Angel);
    MinionData& minions = data->MinionsData.GetMinionData(RoomType::Science);
    minions.AddCount(2);
    minions.AddLevel(1);
    minions.GetCollectedResource(ResourceType::Money).Set(15);
    data->PlayerPropertiesValues.UpgradeProperty(PropertyType::Speed, 6);
    data->PlayerTutorial.SetCompletedStatus(0, true);
    data->PlayerTutorial.GetPlayerTutorialStep(1);
    data->GameSetting.SetMusicStatus(false);
    data->GameSetting.SetVibrationStatus(false);
    return data;
}

class PlayerDataJsonTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
};

TEST_F(PlayerDataJsonTest, NewRecordIsWrittenExactly) {
    EXPECT_TRUE(SameText(PlayerDataJson::ToJson(*NewRecord()), NewRecordDocument));
}

TEST_F(PlayerDataJsonTest, NestedListsKeepMemberOrder) {
    PlayerData data;
    RoomData& room = data.Rooms.GetRoomData(RoomType::Training);
    room.GetCollectedResource(ResourceType::DNA).Add(3);
    room.GetRoomPart(4);
    data.MutantsData.GetMutantData(MutantType::Storm).SetAvialableStatus(true);
    data.MinionsData.GetMinionData(RoomType::Barracks);
    data.PlayerTutorial.SetCompletedStatus(5, true);
    const std::string json = PlayerDataJson::ToJson(data);
    const std::string fragments[] = {
        R"("roomDatas":[{"<Type>k__BackingField":3,"<RoomState>k__BackingField":0,)"
        R"("<Level>k__BackingField":1,"collectedResources":[{"<ResourceType>k__BackingField":1,)"
        R"("<Count>k__BackingField":3}],"roomParts":[{"<PartIndex>k__BackingField":4,)"
        R"("<PartState>k__BackingField":0,"collectedResources":[]}]}])",
        R"("mutantDatas":[{"<MutantType>k__BackingField":2,"<Avialable>k__BackingField":true,)"
        R"("<Level>k__BackingField":1,"collectedResources":[]}])",
        R"("minionDatas":[{"<RoomType>k__BackingField":4,"<MinionCount>k__BackingField":0,)"
        R"("<MinionLevel>k__BackingField":1,"collectedResources":[]}])",
        R"("playerTutorialSteps":[{"<StepIndex>k__BackingField":5,)"
        R"("<Completed>k__BackingField":true}])",
    };
    for (const std::string& fragment : fragments) {
        EXPECT_NE(json.find(fragment), std::string::npos) << fragment << "\nin\n" << json;
    }
}

TEST_F(PlayerDataJsonTest, PopulatedRecordRoundTrips) {
    auto original = PopulatedRecord();
    const std::string json = PlayerDataJson::ToJson(*original);
    PlayerDataParseResult parsed = PlayerDataJson::Parse(json);
    ASSERT_TRUE(parsed.Clean()) << parsed.problems.front();
    EXPECT_TRUE(SameText(PlayerDataJson::ToJson(*parsed.data), json));

    const PlayerData& data = *parsed.data;
    EXPECT_EQ(data.HeroData.Level, 7);
    EXPECT_EQ(data.BattleZone.TotalLevel, 2);
    EXPECT_EQ(data.BattleZone.WorldType, WorldType::World_02);
    EXPECT_EQ(data.Inventory.GetResourceCount(ResourceType::Money), 5);
    EXPECT_EQ(data.Inventory.GetResourceTotalCount(ResourceType::Money), 25);
    ASSERT_EQ(data.Rooms.roomDatas.size(), 2u);
    const RoomData& library = *data.Rooms.roomDatas[0];
    EXPECT_EQ(library.Type, RoomType::Library);
    EXPECT_EQ(library.RoomState, RoomState::Unlocked);
    EXPECT_EQ(library.Level, 3);
    ASSERT_EQ(library.roomParts.size(), 2u);
    EXPECT_EQ(library.roomParts[0]->PartIndex, 2);
    EXPECT_EQ(library.roomParts[1]->collectedResources[0]->Count, 3);
    EXPECT_TRUE(data.MutantsData.AvialableData(MutantType::Wolverine));
    EXPECT_EQ(data.MutantsData.mutantDatas[0]->Level, 5);
    EXPECT_EQ(data.MinionsData.minionDatas[0]->MinionCount, 2);
    EXPECT_EQ(data.PlayerPropertiesValues.GetPropertyLevel(PropertyType::Speed), 6);
    EXPECT_FALSE(data.GameSetting.IsMusicOn);
    EXPECT_TRUE(data.GameSetting.IsSoundOn);
}

TEST_F(PlayerDataJsonTest, EnumerationsAreStoredAsTheirFixedIntegers) {
    PlayerData data;
    data.BattleZone.SetWorld(WorldType::World_01);
    data.Inventory.AddResource(ResourceType::Money, 1);
    data.Inventory.AddResource(ResourceType::DNA, 1);
    data.Rooms.GetRoomData(RoomType::Laboratory).SetRoomState(RoomState::Locked);
    data.Rooms.GetRoomData(RoomType::Library).SetRoomState(RoomState::Unlocked);
    for (MutantType type :
         {MutantType::Angel, MutantType::Jager, MutantType::Storm, MutantType::Wolverine}) {
        data.MutantsData.GetMutantData(type);
    }
    const ordered_json doc = ordered_json::parse(PlayerDataJson::ToJson(data));
    EXPECT_EQ(doc["<BattleZone>k__BackingField"]["<WorldType>k__BackingField"], 1);
    const auto& items = doc["<Inventory>k__BackingField"]["inventoryItems"];
    EXPECT_EQ(items[0]["<ResourceType>k__BackingField"], 0);
    EXPECT_EQ(items[1]["<ResourceType>k__BackingField"], 1);
    const auto& rooms = doc["<Rooms>k__BackingField"]["roomDatas"];
    EXPECT_EQ(rooms[0]["<RoomState>k__BackingField"], 0);
    EXPECT_EQ(rooms[1]["<RoomState>k__BackingField"], 1);
    const auto& mutants = doc["<MutantsData>k__BackingField"]["mutantDatas"];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mutants[i]["<MutantType>k__BackingField"], i);

    auto back = PlayerDataJson::Parse(doc.dump());
    ASSERT_TRUE(back.Clean());
    EXPECT_EQ(back.data->MutantsData.mutantDatas[3]->MutantType, MutantType::Wolverine);
    EXPECT_EQ(back.data->Rooms.roomDatas[1]->RoomState, RoomState::Unlocked);
}

// The new record's document with one change applied.
std::string Edited(const std::function<void(ordered_json&)>& edit) {
    ordered_json doc = ordered_json::parse(NewRecordDocument);
    edit(doc);
    return doc.dump();
}

const char* Hero = "<HeroData>k__BackingField";
const char* Level = "<Level>k__BackingField";

struct DamagedCase {
    const char* name;
    std::string text;
    bool readable;        // a record comes back
    const char* problem;  // in the first problem
    size_t problemCount;
    std::function<void(const PlayerData&)> check;
};

TEST_F(PlayerDataJsonTest, DamagedDocuments) {
    auto moneyKept = [](const PlayerData& d) {
        EXPECT_EQ(d.Inventory.GetResourceCount(ResourceType::Money), 25);
    };
    const DamagedCase cases[] = {
        {"empty", "", false, "the document is empty", 1, nullptr},
        {"truncated", NewRecordDocument.substr(0, 200), false, "not valid JSON", 1, nullptr},
        {"not JSON", "player level 3", false, "not valid JSON", 1, nullptr},
        {"array", "[1,2]", false, "the document is array, not an object", 1, nullptr},
        {"number", "42", false, "the document is number, not an object", 1, nullptr},
        {"no record members", R"({"version":3})", false, "none of the save record's members", 1,
         nullptr},
        {"level is a string", Edited([](ordered_json& d) { d[Hero][Level] = "5"; }), true,
         "/<HeroData>k__BackingField/<Level>k__BackingField: expected an integer, found string "
         "\"5\"; using 1",
         1,
         [&](const PlayerData& d) {
             EXPECT_EQ(d.HeroData.Level, 1);
             moneyKept(d);
         }},
        {"level is fractional", Edited([](ordered_json& d) { d[Hero][Level] = 2.5; }), true,
         "expected an integer, found number 2.5", 1, nullptr},
        {"level beyond 32 bits", Edited([](ordered_json& d) { d[Hero][Level] = 3000000000LL; }),
         true, "does not fit in 32 bits; using 1", 1, nullptr},
        {"missing XP", Edited([](ordered_json& d) {
             d[Hero][Level] = 6;
             d[Hero].erase("<XP>k__BackingField");
         }),
         true, "/<HeroData>k__BackingField/<XP>k__BackingField: missing; using 0", 1,
         [&](const PlayerData& d) {
             EXPECT_EQ(d.HeroData.Level, 6);
             EXPECT_EQ(d.HeroData.XP, 0);
             moneyKept(d);
         }},
        {"missing settings",
         Edited([](ordered_json& d) { d.erase("<GameSetting>k__BackingField"); }), true,
         "/<GameSetting>k__BackingField: missing", 1,
         [](const PlayerData& d) { EXPECT_TRUE(d.GameSetting.IsSoundOn); }},
        {"flag is a number", Edited([](ordered_json& d) {
             d["<GameSetting>k__BackingField"]["<IsSoundOn>k__BackingField"] = 0;
         }),
         true, "/<GameSetting>k__BackingField/<IsSoundOn>k__BackingField: expected true or false",
         1, nullptr},
        {"inventory is a list",
         Edited([](ordered_json& d) { d["<Inventory>k__BackingField"] = ordered_json::array(); }),
         true, "/<Inventory>k__BackingField: expected an object, found array; using defaults", 1,
         [](const PlayerData& d) { EXPECT_TRUE(d.Inventory.inventoryItems.empty()); }},
        {"list entry is no object", Edited([](ordered_json& d) {
             d["<Rooms>k__BackingField"]["roomDatas"] = ordered_json::parse(
                 R"([5,{"<Type>k__BackingField":2,"<RoomState>k__BackingField":1,)"
                 R"("<Level>k__BackingField":2,"collectedResources":[],"roomParts":[]}])");
         }),
         true,
         "/<Rooms>k__BackingField/roomDatas/0: expected an object, found number 5; entry "
         "skipped",
         1,
         [](const PlayerData& d) {
             ASSERT_EQ(d.Rooms.roomDatas.size(), 1u);
             EXPECT_EQ(d.Rooms.roomDatas[0]->Type, RoomType::Science);
         }},
        {"property entry missing", Edited([](ordered_json& d) {
             auto& list = d["<PlayerPropertiesValues>k__BackingField"]["propertyValues"];
             list[3][Level] = 4;
             list.erase(1);
         }),
         true,
         "/<PlayerPropertiesValues>k__BackingField/propertyValues: no entry for Speed; "
         "added at level 1",
         1,
         [](const PlayerData& d) {
             EXPECT_EQ(d.PlayerPropertiesValues.GetPropertyLevel(PropertyType::Level), 4);
             EXPECT_EQ(d.PlayerPropertiesValues.GetPropertyLevel(PropertyType::Speed), 1);
             EXPECT_EQ(d.PlayerPropertiesValues.propertyValues.size(), 4u);
         }},
        {"two problems", Edited([](ordered_json& d) {
             d[Hero].erase(Level);
             d["<BattleZone>k__BackingField"]["<TotalLevel>k__BackingField"] = nullptr;
         }),
         true, "/<HeroData>k__BackingField/<Level>k__BackingField: missing; using 1", 2, nullptr},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataParseResult result = PlayerDataJson::Parse(c.text);
        EXPECT_EQ(result.data != nullptr, c.readable);
        ASSERT_EQ(result.problems.size(), c.problemCount);
        EXPECT_NE(result.problems.front().find(c.problem), std::string::npos)
            << result.problems.front();
        EXPECT_FALSE(result.Clean());
        if (c.check && result.data)
            c.check(*result.data);
    }
}

TEST_F(PlayerDataJsonTest, ExtraMembersAndUnknownEnumValuesAreAccepted) {
    const std::string text = Edited([](ordered_json& d) {
        d["<Future>k__BackingField"] = {{"x", 1}};
        d[Hero]["<Prestige>k__BackingField"] = 3;
        d["<BattleZone>k__BackingField"]["<WorldType>k__BackingField"] = 9;
    });
    PlayerDataParseResult result = PlayerDataJson::Parse(text);
    ASSERT_TRUE(result.Clean()) << result.problems.front();
    // A world this build does not know survives a load and save unchanged.
    EXPECT_EQ(static_cast<int32_t>(result.data->BattleZone.WorldType), 9);
    EXPECT_NE(PlayerDataJson::ToJson(*result.data).find(R"("<WorldType>k__BackingField":9)"),
              std::string::npos);
}

TEST_F(PlayerDataJsonTest, ParsingRaisesNoEvents) {
    const std::string json = PlayerDataJson::ToJson(*PopulatedRecord());
    int added = 0;
    auto sub = MutantsData::MutantDataAdded.Subscribe([&] { ++added; });
    auto result = PlayerDataJson::Parse(json);
    ASSERT_TRUE(result.Clean());
    EXPECT_EQ(result.data->MutantsData.mutantDatas.size(), 2u);
    EXPECT_EQ(added, 0);
}

}  // namespace
