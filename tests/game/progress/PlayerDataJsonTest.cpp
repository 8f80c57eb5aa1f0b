/*
 * Checks that PlayerDataJson writes a PlayerData as one fixed JSON text and that Parse turns such
 * text back into an equal record. Records come from builders (a new one, a filled one, random
 * ones); damaged texts are made by editing NewRecordDocument, either as a parsed tree or as a
 * plain string. Parse answers with a record and a list of problems: unreadable text gives a null
 * record and one problem, while a damaged member gives a note and a default and leaves its
 * neighbours alone. nlohmann's ordered_json serves as the independent judge of what is valid JSON
 * and of the expected member order.
 */
#include "game/progress/PlayerDataJson.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

// Must match NewRecordDocument: the levels, flags and four property entries there are what a
// default PlayerData holds, and the single AddResource call accounts for both the Count and the
// Total of 25.
std::unique_ptr<PlayerData> NewRecord() {
    auto data = std::make_unique<PlayerData>();
    data->Inventory.AddResource(ResourceType::Money, 25);
    return data;
}

// Names the first differing character, so a wrong member name or order is easy to find.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    // Equal texts return early, so the search below runs only when a difference exists. That
    // difference may also be that one text ends sooner than the other.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Stops at the first unequal character, or at the end of the shorter text when it is a prefix
    // of the longer one. Either way i is at most the size of both strings.
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    // Shows up to 60 characters starting 20 before the difference: for i = 150 that is characters
    // 130 to 189, for i = 5 it starts at 0. The start never passes the end of either string, so
    // substr does not throw.
    auto around = [&](const std::string& s) { return s.substr(i < 20 ? 0 : i - 20, 60); };
    return ::testing::AssertionFailure()
           << "first difference at character " << i << "\n  actual:   ..." << around(actual)
           << "\n  expected: ..." << around(expected);
}

// The filled record behind the round trip, event and white space tests. PopulatedRecordRoundTrips
// checks the results of these calls by number and by list position, so changing a value or the
// order of the calls here means changing that test too.
std::unique_ptr<PlayerData> PopulatedRecord() {
    auto data = NewRecord();
    data->HeroData.Level = 7;
    data->HeroData.XP = 130;
    // Takes TotalLevel from 1 to 2.
    data->BattleZone.Add();
    data->BattleZone.SetWorld(WorldType::World_02);
    data->Inventory.AddResource(ResourceType::DNA, 12);
    // Makes Count and Total differ: Count falls from 25 to 5 while Total stays 25, so a reader
    // that mixed up the two members would be caught.
    data->Inventory.DropResource(ResourceType::Money, 20);
    RoomData& library = data->Rooms.GetRoomData(RoomType::Library);
    library.SetRoomState(RoomState::Unlocked);
    // Adds to the starting level of 1, giving 3.
    library.AddLevel(2);
    library.GetCollectedResource(ResourceType::Money).Add(40);
    // Part 2 is asked for before part 0, so it becomes the first entry of roomParts. The saved
    // order is the order of creation, not of the index.
    library.GetRoomPart(2).SetPartState(RoomState::Unlocked);
    library.GetRoomPart(0).GetCollectedResource(ResourceType::DNA).Add(3);
    // Fetching a room that does not exist yet creates it, so this line alone gives the record its
    // second room, one that still has default contents.
    data->Rooms.GetRoomData(RoomType::Barracks);
    MutantData& wolverine = data->MutantsData.GetMutantData(MutantType::Wolverine);
    wolverine.SetAvialableStatus(true);
    // Starts from level 1, so the mutant ends at level 5.
    wolverine.AddLevel(4);
    wolverine.GetCollectedResource(ResourceType::DNA).Add(8);
    // Added after Wolverine although its number is lower, which keeps Wolverine at index 0 of
    // mutantDatas.
    data->MutantsData.GetMutantData(MutantType::Angel);
    MinionData& minions = data->MinionsData.GetMinionData(RoomType::Science);
    minions.AddCount(2);
    minions.AddLevel(1);
    minions.GetCollectedResource(ResourceType::Money).Set(15);
    // The second argument is the level to reach, not an amount to add: Speed goes from 1 to 6.
    data->PlayerPropertiesValues.UpgradeProperty(PropertyType::Speed, 6);
    data->PlayerTutorial.SetCompletedStatus(0, true);
    data->PlayerTutorial.GetPlayerTutorialStep(1);
    data->GameSetting.SetMusicStatus(false);
    data->GameSetting.SetVibrationStatus(false);
    return data;
}

// Shared fixture. It holds no data of its own; the tests build their records locally and rely on
// it just for the reset.
class PlayerDataJsonTest : public ::testing::Test {
protected:
    // Runs before each test body, so static engine state left by one test does not carry into the
    // next.
    void SetUp() override { engine::Statics::ResetAll(); }
};

// Compares the text itself rather than a parsed form, so member order, spacing and default values
// are all pinned. It also shows that the document the damage tests start from is one the writer
// really produces.
TEST_F(PlayerDataJsonTest, NewRecordIsWrittenExactly) {
    EXPECT_TRUE(SameText(PlayerDataJson::ToJson(*NewRecord()), NewRecordDocument));
}

// Covers the nested lists that are empty in a new record. The entries are made by fetching them,
// so apart from the few values set here the fragments also pin the defaults, such as level 1 and
// room state 0.
TEST_F(PlayerDataJsonTest, NestedListsKeepMemberOrder) {
    PlayerData data;
    RoomData& room = data.Rooms.GetRoomData(RoomType::Training);
    room.GetCollectedResource(ResourceType::DNA).Add(3);
    room.GetRoomPart(4);
    data.MutantsData.GetMutantData(MutantType::Storm).SetAvialableStatus(true);
    data.MinionsData.GetMinionData(RoomType::Barracks);
    data.PlayerTutorial.SetCompletedStatus(5, true);
    const std::string json = PlayerDataJson::ToJson(data);
    // Each fragment runs from the list's name to its closing bracket, so it matches only if the
    // list holds exactly that one entry with its members in that order.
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

// Checks the round trip twice, by text and by field. Text alone would not show a reader and writer
// that swap the same two members, because the swaps would cancel out; the field checks below
// would.
TEST_F(PlayerDataJsonTest, PopulatedRecordRoundTrips) {
    auto original = PopulatedRecord();
    const std::string json = PlayerDataJson::ToJson(*original);
    PlayerDataParseResult parsed = PlayerDataJson::Parse(json);
    // An ASSERT, because the lines below dereference parsed.data. The message after it is
    // evaluated only on failure, so front() is not called on the empty list of a clean parse.
    ASSERT_TRUE(parsed.Clean()) << parsed.problems.front();
    EXPECT_TRUE(SameText(PlayerDataJson::ToJson(*parsed.data), json));

    const PlayerData& data = *parsed.data;
    EXPECT_EQ(data.HeroData.Level, 7);
    EXPECT_EQ(data.BattleZone.TotalLevel, 2);
    EXPECT_EQ(data.BattleZone.WorldType, WorldType::World_02);
    // 25 added and 20 dropped leave 5, while the total below still counts the 25 once added.
    EXPECT_EQ(data.Inventory.GetResourceCount(ResourceType::Money), 5);
    EXPECT_EQ(data.Inventory.GetResourceTotalCount(ResourceType::Money), 25);
    ASSERT_EQ(data.Rooms.roomDatas.size(), 2u);
    const RoomData& library = *data.Rooms.roomDatas[0];
    EXPECT_EQ(library.Type, RoomType::Library);
    EXPECT_EQ(library.RoomState, RoomState::Unlocked);
    EXPECT_EQ(library.Level, 3);
    ASSERT_EQ(library.roomParts.size(), 2u);
    // The entry at position 0 is part 2 and the one at position 1 is part 0, as they were created.
    // Reading must not sort them by index.
    EXPECT_EQ(library.roomParts[0]->PartIndex, 2);
    EXPECT_EQ(library.roomParts[1]->collectedResources[0]->Count, 3);
    EXPECT_TRUE(data.MutantsData.AvialableData(MutantType::Wolverine));
    EXPECT_EQ(data.MutantsData.mutantDatas[0]->Level, 5);
    EXPECT_EQ(data.MinionsData.minionDatas[0]->MinionCount, 2);
    EXPECT_EQ(data.PlayerPropertiesValues.GetPropertyLevel(PropertyType::Speed), 6);
    EXPECT_FALSE(data.GameSetting.IsMusicOn);
    EXPECT_TRUE(data.GameSetting.IsSoundOn);
}

// Saved files hold enumeration values as bare numbers, so renumbering an enumerator would change
// the meaning of existing saves. This test fails if one of the numbers listed here moves.
TEST_F(PlayerDataJsonTest, EnumerationsAreStoredAsTheirFixedIntegers) {
    PlayerData data;
    data.BattleZone.SetWorld(WorldType::World_01);
    data.Inventory.AddResource(ResourceType::Money, 1);
    data.Inventory.AddResource(ResourceType::DNA, 1);
    data.Rooms.GetRoomData(RoomType::Laboratory).SetRoomState(RoomState::Locked);
    data.Rooms.GetRoomData(RoomType::Library).SetRoomState(RoomState::Unlocked);
    // Listed in numeric order from 0 to 3. As the list keeps the order of creation, the loop below
    // can compare each entry's number with its position.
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

    // ordered_json keeps the members in the order they were read, so dumping it gives Parse the
    // same order again.
    auto back = PlayerDataJson::Parse(doc.dump());
    ASSERT_TRUE(back.Clean());
    EXPECT_EQ(back.data->MutantsData.mutantDatas[3]->MutantType, MutantType::Wolverine);
    EXPECT_EQ(back.data->Rooms.roomDatas[1]->RoomState, RoomState::Unlocked);
}

// The new record's document with one change applied.
std::string Edited(const std::function<void(ordered_json&)>& edit) {
    // Parsed afresh on each call, so edits from one case do not leak into another. A plain json
    // object would sort its members by name; the ordered one leaves untouched members where they
    // were.
    ordered_json doc = ordered_json::parse(NewRecordDocument);
    edit(doc);
    return doc.dump();
}

// Keys for the edits below. Several objects have a member called Level, so it has to be reached
// through its parent, as in d[Hero][Level]; set on the root it would just be an extra member.
const char* Hero = "<HeroData>k__BackingField";
const char* Level = "<Level>k__BackingField";

// One row of the table in DamagedDocuments: the text to parse and what must come of it. The
// problem is matched as a part of the first note, while the number of notes must be exact.
struct DamagedCase {
    const char* name;
    std::string text;
    bool readable;        // a record comes back
    const char* problem;  // in the first problem
    size_t problemCount;
    // May be null when there is nothing more to check; it is called only when a record came back.
    std::function<void(const PlayerData&)> check;
};

// The first six rows give no record at all: text that is empty, broken, not an object, or an
// object with none of the known members. In the other rows the record survives, the damaged part
// takes a default or is skipped, and the note names its place by a path from the root.
TEST_F(PlayerDataJsonTest, DamagedDocuments) {
    // Damage in the hero must not cost the player the inventory, so the starting 25 has to survive
    // it.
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
             // The string "5" is not converted to a number; the level falls back to 1.
             EXPECT_EQ(d.HeroData.Level, 1);
             moneyKept(d);
         }},
        {"level is fractional", Edited([](ordered_json& d) { d[Hero][Level] = 2.5; }), true,
         "expected an integer, found number 2.5", 1, nullptr},
        {"level beyond 32 bits", Edited([](ordered_json& d) { d[Hero][Level] = 3000000000LL; }),
         true, "does not fit in 32 bits; using 1", 1, nullptr},
        {"missing XP", Edited([](ordered_json& d) {
             // Set to a value other than the default of 1, so that the check can tell a kept level
             // from a replaced one.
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
             // A zero is not taken as false: flags are read from true and false alone.
             d["<GameSetting>k__BackingField"]["<IsSoundOn>k__BackingField"] = 0;
         }),
         true, "/<GameSetting>k__BackingField/<IsSoundOn>k__BackingField: expected true or false",
         1, nullptr},
        {"inventory is a list",
         Edited([](ordered_json& d) { d["<Inventory>k__BackingField"] = ordered_json::array(); }),
         true, "/<Inventory>k__BackingField: expected an object, found array; using defaults", 1,
         [](const PlayerData& d) { EXPECT_TRUE(d.Inventory.inventoryItems.empty()); }},
        {"list entry is no object", Edited([](ordered_json& d) {
             // The 5 in front of a good room shows that one bad entry does not discard the list.
             // The path in the note counts positions in the text (0), while the good room at
             // position 1 there becomes index 0 in the record.
             d["<Rooms>k__BackingField"]["roomDatas"] = ordered_json::parse(
                 R"([5,{"<Type>k__BackingField":2,"<RoomState>k__BackingField":1,)"
                 R"("<Level>k__BackingField":2,"collectedResources":[],"roomParts":[]}])");
         }),
         true,
         "/<Rooms>k__BackingField/roomDatas/0: expected an object, found number 5; entry "
         "skipped",
         1,
         [](const PlayerData& d) {
             // Inside a lambda a failed ASSERT leaves only the lambda, which is enough here to
             // keep the next line from reading an empty list.
             ASSERT_EQ(d.Rooms.roomDatas.size(), 1u);
             EXPECT_EQ(d.Rooms.roomDatas[0]->Type, RoomType::Science);
         }},
        {"property entry missing", Edited([](ordered_json& d) {
             auto& list = d["<PlayerPropertiesValues>k__BackingField"]["propertyValues"];
             // Must come before the erase, which shifts later entries down by one. Entry 3 is the
             // property Level and entry 1 is Speed, so afterwards the raised entry sits at index
             // 2.
             list[3][Level] = 4;
             list.erase(1);
         }),
         true,
         "/<PlayerPropertiesValues>k__BackingField/propertyValues: no entry for Speed; "
         "added at level 1",
         1,
         [](const PlayerData& d) {
             // Level kept its 4 although its position in the list moved, so entries are matched by
             // property type and not by index. Speed was put back, which makes four entries again.
             EXPECT_EQ(d.PlayerPropertiesValues.GetPropertyLevel(PropertyType::Level), 4);
             EXPECT_EQ(d.PlayerPropertiesValues.GetPropertyLevel(PropertyType::Speed), 1);
             EXPECT_EQ(d.PlayerPropertiesValues.propertyValues.size(), 4u);
         }},
        {"two problems", Edited([](ordered_json& d) {
             // Two faults in different objects give two notes. The hero's comes first because the
             // hero precedes the battle zone in the record, and a null counts as a fault of its
             // own.
             d[Hero].erase(Level);
             d["<BattleZone>k__BackingField"]["<TotalLevel>k__BackingField"] = nullptr;
         }),
         true, "/<HeroData>k__BackingField/<Level>k__BackingField: missing; using 1", 2, nullptr},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataParseResult result = PlayerDataJson::Parse(c.text);
        // An EXPECT, so the count of problems is still compared when this fails. The count itself
        // is an ASSERT because front() below needs at least one entry, which the expected counts
        // of 1 and 2 guarantee.
        EXPECT_EQ(result.data != nullptr, c.readable);
        ASSERT_EQ(result.problems.size(), c.problemCount);
        EXPECT_NE(result.problems.front().find(c.problem), std::string::npos)
            << result.problems.front();
        EXPECT_FALSE(result.Clean());
        if (c.check && result.data)
            c.check(*result.data);
    }
}

// Tolerance towards data from newer builds: an unknown member in the root, one inside the hero and
// an unknown world number must not produce a single note.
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
    // The record is built and written before the subscription below, so anything raised while
    // building it is not counted.
    const std::string json = PlayerDataJson::ToJson(*PopulatedRecord());
    int added = 0;
    auto sub = MutantsData::MutantDataAdded.Subscribe([&] { ++added; });
    auto result = PlayerDataJson::Parse(json);
    ASSERT_TRUE(result.Clean());
    // Shows that two mutants really were read. Without this, a count of zero events could simply
    // mean an empty list.
    EXPECT_EQ(result.data->MutantsData.mutantDatas.size(), 2u);
    EXPECT_EQ(added, 0);
}

}  // namespace

namespace {

// The document as the tree-building writer made it, to hold the direct writer to the same text.
ordered_json TreeDocument(const PlayerData& data) {
    auto collected = [](const CollectedResources& list) {
        // Starts as an explicit array, so that an empty list is dumped as [] and not as null.
        ordered_json array = ordered_json::array();
        for (const auto& c : list) {
            array.push_back({{"<ResourceType>k__BackingField", int32_t(c->ResourceType)},
                             {"<Count>k__BackingField", c->Count}});
        }
        return array;
    };
    // The lists hold pointers; this helper hands the object behind each one to the given function
    // and keeps the list's order.
    auto list = [](const auto& entries, auto entry) {
        ordered_json array = ordered_json::array();
        for (const auto& e : entries)
            array.push_back(entry(*e));
        return array;
    };
    // Members are dumped in the order they are added, so the order of the statements from here on
    // is the expected order of the text. Extra members kept by a parsed record are not included,
    // so this suits only records built in code.
    ordered_json root = ordered_json::object();
    root["<HeroData>k__BackingField"] = {{"<Level>k__BackingField", data.HeroData.Level},
                                         {"<XP>k__BackingField", data.HeroData.XP}};
    root["<BattleZone>k__BackingField"] = {
        {"<Level>k__BackingField", data.BattleZone.Level},
        {"<TotalLevel>k__BackingField", data.BattleZone.TotalLevel},
        {"<WorldType>k__BackingField", int32_t(data.BattleZone.WorldType)}};
    // Indexing a member that does not exist yet creates it, and the second index makes it an
    // object, so the wrapper around the list needs no statement of its own.
    root["<Inventory>k__BackingField"]["inventoryItems"] =
        list(data.Inventory.inventoryItems, [](const InventoryItem& i) {
            return ordered_json{{"<ResourceType>k__BackingField", int32_t(i.ResourceType)},
                                {"<Count>k__BackingField", i.Count},
                                {"<Total>k__BackingField", i.Total}};
        });
    root["<Rooms>k__BackingField"]["roomDatas"] =
        list(data.Rooms.roomDatas, [&](const RoomData& r) {
            return ordered_json{{"<Type>k__BackingField", int32_t(r.Type)},
                                {"<RoomState>k__BackingField", int32_t(r.RoomState)},
                                {"<Level>k__BackingField", r.Level},
                                {"collectedResources", collected(r.collectedResources)},
                                {"roomParts", list(r.roomParts, [&](const RoomPartData& p) {
                                     return ordered_json{
                                         {"<PartIndex>k__BackingField", p.PartIndex},
                                         {"<PartState>k__BackingField", int32_t(p.PartState)},
                                         {"collectedResources", collected(p.collectedResources)}};
                                 })}};
        });
    root["<MutantsData>k__BackingField"]["mutantDatas"] =
        list(data.MutantsData.mutantDatas, [&](const MutantData& m) {
            return ordered_json{{"<MutantType>k__BackingField", int32_t(m.MutantType)},
                                {"<Avialable>k__BackingField", m.Avialable},
                                {"<Level>k__BackingField", m.Level},
                                {"collectedResources", collected(m.collectedResources)}};
        });
    root["<MinionsData>k__BackingField"]["minionDatas"] =
        list(data.MinionsData.minionDatas, [&](const MinionData& m) {
            return ordered_json{{"<RoomType>k__BackingField", int32_t(m.RoomType)},
                                {"<MinionCount>k__BackingField", m.MinionCount},
                                {"<MinionLevel>k__BackingField", m.MinionLevel},
                                {"collectedResources", collected(m.collectedResources)}};
        });
    root["<PlayerPropertiesValues>k__BackingField"]["propertyValues"] =
        list(data.PlayerPropertiesValues.propertyValues, [](const PropertyValue& v) {
            return ordered_json{{"<PropertyType>k__BackingField", int32_t(v.PropertyType)},
                                {"<Level>k__BackingField", v.Level}};
        });
    root["<PlayerTutorial>k__BackingField"]["playerTutorialSteps"] =
        list(data.PlayerTutorial.playerTutorialSteps, [](const PlayerTutorialStep& s) {
            return ordered_json{{"<StepIndex>k__BackingField", s.StepIndex},
                                {"<Completed>k__BackingField", s.Completed}};
        });
    root["<GameSetting>k__BackingField"] = {
        {"<IsMusicOn>k__BackingField", data.GameSetting.IsMusicOn},
        {"<IsSoundOn>k__BackingField", data.GameSetting.IsSoundOn},
        {"<IsVibrationOn>k__BackingField", data.GameSetting.IsVibrationOn}};
    return root;
}

// A record with random contents: extreme numbers, unknown enumeration values, empty and long
// lists.
std::unique_ptr<PlayerData> RandomRecord(std::mt19937& rng) {
    // One draw in three picks a limit or a value next to zero, which plain random numbers would
    // hardly ever hit; the others spread over the full 32 bits.
    auto number = [&] {
        const int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0, 1};
        if (rng() % 3 == 0)
            return extremes[rng() % 5];
        return int32_t(rng());
    };
    // Gives 0 to n - 1, so small(4) as a loop count means zero to three entries and empty lists
    // come up regularly.
    auto small = [&](uint32_t n) { return int32_t(rng() % n); };
    auto flag = [&] { return rng() % 2 == 0; };
    // Draws types 0 to 4, past the 0 and 1 of Money and DNA. The same type may appear twice in a
    // list, so the reader must neither merge nor reject such entries.
    auto fillCollected = [&](CollectedResources& list) {
        for (int i = small(4); i > 0; --i)
            list.push_back(std::make_unique<CollectedResource>(ResourceType(small(5)), number()));
    };
    // Fields and lists are filled directly instead of through the record's methods, which allows
    // negative levels, unknown types and repeated entries that have to survive saving.
    auto data = std::make_unique<PlayerData>();
    data->HeroData.Level = number();
    data->HeroData.XP = number();
    data->BattleZone.Level = number();
    data->BattleZone.TotalLevel = number();
    data->BattleZone.WorldType = WorldType(number());
    for (int i = small(4); i > 0; --i) {
        data->Inventory.inventoryItems.push_back(
            std::make_unique<InventoryItem>(ResourceType(small(3)), number(), number()));
    }
    for (int i = small(6); i > 0; --i) {
        auto room = std::make_unique<RoomData>(RoomType(small(9)));
        // Draws 0 to 2, where 0 is Locked and 1 is Unlocked, so a third of the rooms on average
        // carry a state number without a name in these tests.
        room->RoomState = RoomState(small(3));
        room->Level = number();
        fillCollected(room->collectedResources);
        for (int p = small(12); p > 0; --p) {
            auto part = std::make_unique<RoomPartData>(number());
            part->PartState = RoomState(small(2));
            fillCollected(part->collectedResources);
            room->roomParts.push_back(std::move(part));
        }
        data->Rooms.roomDatas.push_back(std::move(room));
    }
    for (int i = small(5); i > 0; --i) {
        auto mutant = std::make_unique<MutantData>(MutantType(small(6)), number());
        mutant->Avialable = flag();
        fillCollected(mutant->collectedResources);
        data->MutantsData.mutantDatas.push_back(std::move(mutant));
    }
    for (int i = small(5); i > 0; --i) {
        auto minion = std::make_unique<MinionData>(RoomType(small(6)));
        minion->MinionCount = number();
        minion->MinionLevel = number();
        fillCollected(minion->collectedResources);
        data->MinionsData.minionDatas.push_back(std::move(minion));
    }
    // Only the levels change. The four entries a new PlayerData brings must stay, because Parse
    // adds a missing one with a note and the test demands a clean parse.
    for (auto& value : data->PlayerPropertiesValues.propertyValues)
        value->Level = number();
    // Up to 39 steps, the longest list in the record, with random and possibly negative step
    // indexes.
    for (int i = small(40); i > 0; --i) {
        data->PlayerTutorial.playerTutorialSteps.push_back(
            std::make_unique<PlayerTutorialStep>(number()));
        data->PlayerTutorial.playerTutorialSteps.back()->Completed = flag();
    }
    data->GameSetting.IsMusicOn = flag();
    data->GameSetting.IsSoundOn = flag();
    data->GameSetting.IsVibrationOn = flag();
    return data;
}

TEST_F(PlayerDataJsonTest, RandomRecordsAreWrittenAsTheTreeWriterDidAndReadBack) {
    // A fixed seed makes a failing record reproducible. The generator lives outside the loop and
    // runs on, so the 40 records differ.
    std::mt19937 rng(20240611);
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        auto data = RandomRecord(rng);
        const std::string json = PlayerDataJson::ToJson(*data);
        // First the text is held against the independent tree writer, then it is parsed and
        // written again below. ASSERT stops at the first bad record, and the trace above gives its
        // number.
        ASSERT_TRUE(SameText(json, TreeDocument(*data).dump()));
        PlayerDataParseResult parsed = PlayerDataJson::Parse(json);
        ASSERT_TRUE(parsed.Clean()) << parsed.problems.front();
        ASSERT_TRUE(SameText(PlayerDataJson::ToJson(*parsed.data), json));
    }
}

TEST_F(PlayerDataJsonTest, WhiteSpaceBetweenTokensIsAccepted) {
    const std::string compact = PlayerDataJson::ToJson(*PopulatedRecord());
    // Indented with one tab per level, then given two-character line ends by the loop below.
    std::string crlf = ordered_json::parse(compact).dump(1, '\t');
    // The search resumes at + 2, just behind the inserted pair. From at + 1 it would find the same
    // line feed again and never finish.
    for (auto at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.replace(at, 1, "\r\n");
    const std::string texts[] = {
        ordered_json::parse(compact).dump(4),
        crlf,
        "\xEF\xBB\xBF" + compact,  // a byte order mark
        " \n" + compact + "\n\t ",
    };
    // The comparison is with the compact text, so white space and the byte order mark are accepted
    // on reading but not kept for writing.
    for (const std::string& text : texts) {
        PlayerDataParseResult parsed = PlayerDataJson::Parse(text);
        ASSERT_TRUE(parsed.Clean()) << parsed.problems.front() << "\n" << text;
        EXPECT_TRUE(SameText(PlayerDataJson::ToJson(*parsed.data), compact));
    }
}

TEST_F(PlayerDataJsonTest, ExtraMembersOfAnyKindAreWrittenBackWhereTheyWereRead) {
    // Covers string escapes, raw UTF-8 bytes, number spellings, nested values and brackets inside
    // strings, which would mislead a reader that counts brackets without minding quotes. Spellings
    // such as -0, 1E+2, 1e400 and the 30-digit integer would be lost if the value went through a
    // double, so they show that the original characters are kept.
    const std::string extras =
        R"("s":"quote \" backslash \\ slash \/ \b\f\n\r\t \u00e9 \ud83d\ude00 )"
        "\xC3\xA9 \xF0\x9F\x98\x80"
        R"(","f":-12.5e-3,"e":1E+2,"z":-0,"big":1e400,"long":123456789012345678901234567890,)"
        R"("t":true,"n":null,"o":{"a":[1,[2,{"b":[]}],{}],"c":{"d":false}},"empty":"",)"
        R"("}":"{","[":"]")";
    // An extra member at the start of the root, in the hero and in an inventory item, and a
    // known member name written with escapes.
    std::string text = NewRecordDocument;
    // Position 1 is right behind the opening brace, so the extras come before the first known
    // member of the root.
    text.insert(1, extras + ",");
    const std::string xp = R"("<XP>k__BackingField":0)";
    text.replace(text.find(xp), xp.size(), R"("\u003cXP>k__BackingField":17,)" + extras);
    const std::string total = R"("<Total>k__BackingField":25)";
    text.replace(text.find(total), total.size(), total + "," + extras);
    // Sound JSON to any reader, once the numbers beyond a double are made small.
    std::string plain = text;
    // The extras were inserted three times, so the replacement has to loop.
    for (auto at = plain.find("1e400"); at != std::string::npos; at = plain.find("1e400"))
        plain.erase(at + 1, 4);  // "1e400" becomes "1"
    ASSERT_TRUE(ordered_json::accept(plain));

    PlayerDataParseResult parsed = PlayerDataJson::Parse(text);
    ASSERT_TRUE(parsed.Clean()) << parsed.problems.front();
    EXPECT_EQ(parsed.data->HeroData.XP, 17);
    EXPECT_EQ(parsed.data->Inventory.GetResourceTotalCount(ResourceType::Money), 25);
    // Written back byte for byte, after the known members of the object each was read in (a
    // newer build's data survives an older one's save).
    std::string expected = NewRecordDocument;
    // The expected name is spelled plainly: escapes are kept in extra members but not in known
    // ones.
    expected.replace(expected.find(xp), xp.size(), R"("<XP>k__BackingField":17,)" + extras);
    expected.replace(expected.find(total), total.size(), total + "," + extras);
    // The last character is the root's closing brace, so the extras go just before it. They were
    // read at the front of the root but are written after its known members.
    expected.insert(expected.size() - 1, "," + extras);
    const std::string written = PlayerDataJson::ToJson(*parsed.data);
    EXPECT_EQ(written, expected);
    // The second round must change nothing: once the extras have moved behind the known members,
    // their place is stable.
    PlayerDataParseResult again = PlayerDataJson::Parse(written);
    ASSERT_TRUE(again.Clean());
    EXPECT_EQ(PlayerDataJson::ToJson(*again.data), written);
}

TEST_F(PlayerDataJsonTest, MalformedTextIsRefused) {
    // Each piece stands as the value of an extra member of the hero's object; pieces marked
    // whole are the entire text.
    const std::string before = R"({"<HeroData>k__BackingField":{"<Level>k__BackingField":1,"x":)";
    // One malformed text. With whole set to false the piece is wrapped, so 01 becomes a hero
    // object that ends in "x":01 followed by two braces, which close the hero and the root.
    struct Case {
        const char* name;
        std::string text;
        bool whole;
    };
    // Broken JSON anywhere, even in the value of a member the record does not know, refuses the
    // whole text. The row with the NUL byte passes its length explicitly, since a string built
    // from the bare literal would stop at the NUL.
    const Case cases[] = {
        {"trailing comma in an object", R"({"a":1,})", false},
        {"trailing comma in an array", "[1,2,]", false},
        {"leading comma in an array", "[,1]", false},
        {"missing colon", R"({"a" 1})", false},
        {"missing comma", R"({"a":1 "b":2})", false},
        {"name without quotes", "{a:1}", false},
        {"single quotes", "'a'", false},
        {"unterminated string", "\"abc", false},
        {"unknown escape", R"("\x41")", false},
        {"short \\u escape", R"("\u12")", false},
        {"lone low surrogate", R"("\udc00")", false},
        {"high surrogate alone", R"("\ud83d x")", false},
        {"raw line break in a string", "\"a\nb\"", false},
        {"overlong UTF-8", "\"\xC0\x80\"", false},
        {"UTF-8 surrogate", "\"\xED\xA0\x80\"", false},
        {"cut UTF-8 sequence", "\"\xE2\x82\"", false},
        {"stray byte", "\"\xFF\"", false},
        {"leading zero", "01", false},
        {"bare minus", "-", false},
        {"no digit after the point", "1.", false},
        {"no exponent digits", "1e+", false},
        {"point first", ".5", false},
        {"plus sign", "+1", false},
        {"truncated true", "tru", false},
        {"capital literal", "Null", false},
        {"NaN", "NaN", false},
        {"comment", "1 // note", false},
        {"NUL byte", std::string("1\0", 2), false},
        {"unclosed object", R"({"<HeroData>k__BackingField":{})", true},
        {"text after the object", NewRecordDocument + "x", true},
        {"two objects", NewRecordDocument + NewRecordDocument, true},
        {"closing bracket of the wrong kind", R"({"<HeroData>k__BackingField":{]})", true},
        {"only a byte order mark", "\xEF\xBB\xBF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.whole ? c.text : before + c.text + "}}";
        ASSERT_FALSE(ordered_json::accept(text));  // refused by any JSON reader
        PlayerDataParseResult result = PlayerDataJson::Parse(text);
        EXPECT_EQ(result.data, nullptr);
        // The wrapped texts also lack the hero's XP and the other parts of the record, yet just
        // one problem is reported: a syntax error replaces the notes about missing members.
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].rfind("not valid JSON: line 1, column ", 0), 0u)
            << result.problems[0];
    }
}

TEST_F(PlayerDataJsonTest, NestingIsCappedAt64Levels) {
    // The root object is the first level.
    auto nested = [](int levels) {
        // Nests the brackets in an extra member, so the limit holds for values the record does not
        // use. The root takes one level, so 64 levels need 63 brackets; the rest of the new record
        // follows, which lets the deepest allowed text parse cleanly.
        return R"({"x":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "," +
               NewRecordDocument.substr(1);
    };
    PlayerDataParseResult deepest = PlayerDataJson::Parse(nested(64));
    EXPECT_TRUE(deepest.Clean()) << deepest.problems.at(0);

    // 65 is the first refused depth. The much larger one must give the identical message, as
    // reading stops where the 65th level opens.
    for (int levels : {65, 100000}) {
        SCOPED_TRACE(levels);
        const std::string text = nested(levels);
        ASSERT_TRUE(ordered_json::accept(text));  // sound JSON, only too deep for a save record
        PlayerDataParseResult result = PlayerDataJson::Parse(text);
        EXPECT_EQ(result.data, nullptr);
        ASSERT_EQ(result.problems.size(), 1u);
        // The 65th level opens at the 64th bracket, after the 5 characters {"x":
        EXPECT_EQ(result.problems[0],
                  "the document is nested too deeply: line 1, column 69: nested deeper than 64 "
                  "levels");
    }
    // Also an unclosed run of brackets ends with the same refusal, not a crash.
    PlayerDataParseResult open = PlayerDataJson::Parse(std::string(1000000, '['));
    // Here the first bracket is itself the first level. The depth is reported ahead of the two
    // other faults of this text, that it is not closed and that its root is an array.
    EXPECT_EQ(open.data, nullptr);
    EXPECT_NE(open.problems.at(0).find("nested deeper than 64 levels"), std::string::npos);
}

// Puts different values in place of the hero's level and checks which are taken, and how the
// refused ones are worded in the note.
TEST_F(PlayerDataJsonTest, NumbersBeyondTheIntegerRangeAreNoted) {
    struct Case {
        const char* value;
        // The level after parsing: the value itself when it is accepted, otherwise the default of
        // 1.
        int32_t level;
        const char* problem;  // empty when the value is taken
    };
    // The limits of int32_t are taken and their neighbours refused. Up to 18446744073709551615,
    // the largest unsigned 64-bit value, the note speaks of an integer; one more and it becomes a
    // rounded floating point number. 1.0 and 5e0 are refused although their values are whole,
    // since the spelling decides.
    const Case cases[] = {
        {"2147483647", INT32_MAX, ""},
        {"-2147483648", INT32_MIN, ""},
        {"-0", 0, ""},
        {"2147483648", 1, "integer 2147483648 does not fit in 32 bits; using 1"},
        {"-2147483649", 1, "integer -2147483649 does not fit in 32 bits; using 1"},
        {"18446744073709551615", 1, "integer 18446744073709551615 does not fit in 32 bits"},
        {"18446744073709551616", 1, "expected an integer, found number 1.8446744073709552e+19"},
        {"1.0", 1, "expected an integer, found number 1.0; using 1"},
        {"5e0", 1, "expected an integer, found number 5.0; using 1"},
        // Beyond a double: the tree reader threw on this one instead of noting it.
        {"1e400", 1, "expected an integer, found number 1e400; using 1"},
        {"\"x\\u0041\"", 1, "expected an integer, found string \"xA\"; using 1"},
        {"[1]", 1, "expected an integer, found array; using 1"},
        {"null", 1, "expected an integer, found null; using 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text = NewRecordDocument;
        const std::string level = R"("<Level>k__BackingField":1)";
        // The battle zone has a member with the same text further on; find returns the first,
        // which is the hero's.
        text.replace(text.find(level), level.size(),
                     R"("<Level>k__BackingField":)" + std::string(c.value));
        PlayerDataParseResult result = PlayerDataJson::Parse(text);
        ASSERT_NE(result.data, nullptr);
        EXPECT_EQ(result.data->HeroData.Level, c.level);
        if (*c.problem == '\0') {
            EXPECT_TRUE(result.problems.empty()) << result.problems.front();
        } else {
            ASSERT_EQ(result.problems.size(), 1u);
            // Position 0 means that the note starts with the path; the reason may follow anywhere
            // after it.
            EXPECT_EQ(
                result.problems[0].find("/<HeroData>k__BackingField/<Level>k__BackingField: "), 0u);
            EXPECT_NE(result.problems[0].find(c.problem), std::string::npos) << result.problems[0];
        }
    }
}

TEST_F(PlayerDataJsonTest, RepeatedAndReorderedMembersReadAsAParsedTree) {
    // The hero moved to the end with damage in it, and damage in the battle zone: the notes
    // still come in the record's member order.
    const std::string moved = Edited([](ordered_json& d) {
        // A copy, not a reference, because the next line removes the original. Adding the copy
        // again puts it behind the other members, as ordered_json appends new names at the end.
        ordered_json hero = d[Hero];
        d.erase(Hero);
        hero.erase(Level);
        d[Hero] = hero;
        d["<BattleZone>k__BackingField"]["<WorldType>k__BackingField"] = "far";
    });
    PlayerDataParseResult reordered = PlayerDataJson::Parse(moved);
    ASSERT_NE(reordered.data, nullptr);
    // The hero's note comes first although the hero is now last in the text, so the notes are
    // ordered by the record and not by the input.
    EXPECT_EQ(reordered.problems,
              (std::vector<std::string>{
                  "/<HeroData>k__BackingField/<Level>k__BackingField: missing; using 1",
                  "/<BattleZone>k__BackingField/<WorldType>k__BackingField: expected an integer, "
                  "found string \"far\"; using 1"}));

    // A member given twice counts with its last value, whole objects and lists included.
    std::string text = NewRecordDocument;
    // Replaces the first occurrence in the text as it stands by then, so a later call sees the
    // earlier edits and their order matters. The ASSERT catches a pattern that no longer occurs.
    auto replace = [&](const std::string& from, const std::string& to) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    };
    // Puts a complete hero with level 9 and XP 4 in front of the original one. The next call then
    // damages the original, which is the last and therefore the one that counts.
    replace(R"({"<HeroData>k__BackingField":)",
            R"({"<HeroData>k__BackingField":{"<Level>k__BackingField":9,"<XP>k__BackingField":4},)"
            R"("<HeroData>k__BackingField":)");
    replace(R"("<Level>k__BackingField":1,"<XP>k__BackingField":0})",
            R"("<Level>k__BackingField":5,"<Level>k__BackingField":"x"})");
    // The first list has a room of type 2, the second a room with level 3 then 4 and type 1 then
    // an array. Only the second list may count, and in it only the last of each pair.
    replace(R"("roomDatas":[])",
            R"("roomDatas":[{"<Type>k__BackingField":2}],"roomDatas":[{"<Level>k__BackingField":3,)"
            R"("<Level>k__BackingField":4,"<Type>k__BackingField":1,"<Type>k__BackingField":[]}])");
    replace(R"("<IsMusicOn>k__BackingField":true)",
            R"("<IsMusicOn>k__BackingField":false,"<IsMusicOn>k__BackingField":true)");
    ASSERT_TRUE(ordered_json::accept(text));

    PlayerDataParseResult result = PlayerDataJson::Parse(text);
    ASSERT_NE(result.data, nullptr);
    const PlayerData& d = *result.data;
    // The last hero's last level is the string "x", so the default 1 applies. Neither the earlier
    // 5 in the same object nor the 9 of the first hero steps in.
    EXPECT_EQ(d.HeroData.Level, 1);
    // The last hero has no XP, and the 4 of the first one is not merged into it.
    EXPECT_EQ(d.HeroData.XP, 0);
    // One room, not two: the repeated list replaces the earlier one instead of adding to it.
    ASSERT_EQ(d.Rooms.roomDatas.size(), 1u);
    EXPECT_EQ(d.Rooms.roomDatas[0]->Level, 4);
    // The last type is an array, so the room gets type 0, which is Laboratory, and not the 1 given
    // before it.
    EXPECT_EQ(d.Rooms.roomDatas[0]->Type, RoomType::Laboratory);
    EXPECT_TRUE(d.GameSetting.IsMusicOn);
    const char* room = "/<Rooms>k__BackingField/roomDatas/0/";
    // The complete list in record order. The room members dropped with the first roomDatas leave
    // no notes, nor does the repetition itself. The missing lists are noted without a default
    // value, unlike the missing numbers.
    EXPECT_EQ(result.problems,
              (std::vector<std::string>{
                  "/<HeroData>k__BackingField/<Level>k__BackingField: expected an integer, found "
                  "string \"x\"; using 1",
                  "/<HeroData>k__BackingField/<XP>k__BackingField: missing; using 0",
                  std::string(room) + "<Type>k__BackingField: expected an integer, found array; "
                                      "using 0",
                  std::string(room) + "<RoomState>k__BackingField: missing; using 0",
                  std::string(room) + "collectedResources: missing",
                  std::string(room) + "roomParts: missing"}));
}

}  // namespace
