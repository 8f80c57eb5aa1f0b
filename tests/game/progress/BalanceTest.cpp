/*
 * Tests how balance curves turn levels into prices, property values and XP requirements, and how
 * the JSON loader fills or refuses that data. The first tests build property sets by hand and link
 * them to a player record, whose hero level and bought property levels choose where a curve is
 * sampled. The loader tests read the shipped balance file, then damage a small valid document one
 * way at a time and compare the error text. The last one checks that a refused file changes
 * nothing in the target storage.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/ScratchDir.h"
#include "game/frame/GameStorage.h"
#include "game/frame/GameStorageLoader.h"
#include "game/progress/PlayerStorage.h"

namespace {

using engine::Curve;
using nlohmann::ordered_json;

// Leaving out the price gives the set a default-constructed curve, which is enough for tests that
// never ask for a price.
PropertySet Set(PropertyType type, Curve value, Curve price = {}) {
    PropertySet set;
    set.PlayerPropertyType = type;
    set.BalanceCurve = std::move(value);
    set.PriceCurve = std::move(price);
    return set;
}

// Balance holds only a plain pointer to the storage. Members are destroyed in reverse order, so
// declaring storage before balance keeps that pointer valid for as long as balance exists. The
// player record has to be in place before a test reads a level through it.
class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        storage.SetConcretePlayerData(std::make_unique<PlayerData>());
        balance.playerStorageSO = &storage;
    }
    PlayerStorage storage;
    Balance balance;
};

// The curve is read at hero level + 1. A hero at level 1 reads time 2 and needs 100. At level 5
// the time is 6, halfway between the keys at 2 and 10, so the need is 100 + 900 * 4 / 8 = 550.
TEST_F(BalanceTest, NeedXPSamplesTheLevelCurveAtTheNextHeroLevel) {
    balance.playerPropertySets = {Set(PropertyType::Level, Curve::Linear({{2, 100}, {10, 1000}}))};
    EXPECT_EQ(balance.GetNeedXP(), 100);
    storage.ConcretePlayerData()->HeroData.Level = 5;
    EXPECT_EQ(balance.GetNeedXP(), 550);  // time 6
    // The bought level of the Level property does not matter.
    storage.ConcretePlayerData()->PlayerPropertiesValues.UpgradeProperty(PropertyType::Level, 8);
    EXPECT_EQ(balance.GetNeedXP(), 550);
    storage.ConcretePlayerData()->HeroData.Level = 40;
    EXPECT_EQ(balance.GetNeedXP(), 1000);  // held past the last key
}

// Prices drop their fraction instead of rounding, so 149.9 gives 149 and -2.9 gives -2, where a
// floor would give -3. Values stay floats: level 2 lies one ninth of the way from 10 to 55, which
// is 15. The maximum level is the time of the last key, here 10, and higher levels count as
// maximum too.
TEST_F(BalanceTest, PricesAndValuesTruncateTowardZero) {
    PropertySet set = Set(PropertyType::Force, Curve::Linear({{1, 10}, {10, 55}}),
                          Curve::Linear({{1, 149.9f}, {2, -2.9f}}));
    EXPECT_EQ(set.GetPrice(1), 149);
    EXPECT_EQ(set.GetPrice(2), -2);
    EXPECT_FLOAT_EQ(set.GetValueByLevel(2), 15.f);
    EXPECT_FLOAT_EQ(set.GetMinValue(), 10.f);
    EXPECT_FLOAT_EQ(set.GetMaxValue(), 55.f);
    EXPECT_FALSE(set.IsMaxLevel(9));
    EXPECT_TRUE(set.IsMaxLevel(10));
    EXPECT_TRUE(set.IsMaxLevel(11));
    // A float too large for the integer type is held at the limit; a plain cast of such a value
    // would be undefined behaviour.
    EXPECT_EQ(TruncateToInt(1e12f), INT32_MAX);
}

TEST_F(BalanceTest, CurrentValueFollowsTheBoughtLevelAndTheFirstSetWins) {
    balance.playerPropertySets = {
        Set(PropertyType::Force, Curve::Constant(3)),
        Set(PropertyType::Speed, Curve::Linear({{1, 5}, {10, 8}})),
        Set(PropertyType::Speed, Curve::Constant(99)),
    };
    EXPECT_EQ(balance.GetPropertySet(PropertyType::Speed), &balance.playerPropertySets[1]);
    EXPECT_FLOAT_EQ(balance.GetCurrencyProprtyValue(PropertyType::Speed), 5.f);
    // The call sets the bought level to 4 rather than adding 4. The value is then 5 + 3 * 3 / 9 =
    // 6, taken from the first Speed set; the constant 99 of the second is not reached.
    storage.ConcretePlayerData()->PlayerPropertiesValues.UpgradeProperty(PropertyType::Speed, 4);
    EXPECT_FLOAT_EQ(balance.GetCurrencyProprtyValue(PropertyType::Speed), 6.f);
    EXPECT_FLOAT_EQ(balance.GetMaxPropertyValue(PropertyType::Speed), 8.f);
    EXPECT_EQ(balance.GetPropertySet(PropertyType::Health), nullptr);
}

TEST(GameStorageLoaderTest, ShippedBalanceLoadsWithASensibleClimb) {
    GameStorage game;
    GameStorageLoader::LoadFile(std::string(HELIX_CONTENT_DIR) + "/balance.json", game);
    const Balance& balance = game.GameParameters().Balance;
    for (PropertyType type : EnumValues<PropertyType>()) {
        ASSERT_NE(balance.GetPropertySet(type), nullptr) << ToString(type);
    }
    EXPECT_EQ(balance.GetNeedXPForLevel(1), 100);
    // Starting from 0 also rules out a negative requirement at level 1. Equal neighbours are
    // allowed, since a curve is held flat past its last key.
    int32_t previous = 0;
    for (int level = 1; level <= 60; ++level) {
        int32_t need = balance.GetNeedXPForLevel(level);
        EXPECT_GE(need, previous) << "level " << level;
        previous = need;
    }
    EXPECT_GE(balance.GetNeedXPForLevel(29), 4000);
    const PropertySet& speed = *balance.GetPropertySet(PropertyType::Speed);
    EXPECT_FLOAT_EQ(speed.GetValueByLevel(1), 5.f);
    EXPECT_FLOAT_EQ(speed.GetMaxValue(), 8.f);
    for (PropertyType type : {PropertyType::Force, PropertyType::Speed, PropertyType::Health}) {
        const PropertySet& set = *balance.GetPropertySet(type);
        EXPECT_EQ(set.NeedResourceType, ResourceType::Money);
        // The bound keeps both compared levels below the last key: with a last time of 10 the
        // final pair is 8 and 9. Growth is strict here, unlike the XP check above.
        for (int level = 1; level + 1 < set.BalanceCurve.LastTime(); ++level) {
            EXPECT_LT(set.GetValueByLevel(level), set.GetValueByLevel(level + 1));
            EXPECT_LT(set.GetPrice(level), set.GetPrice(level + 1));
            EXPECT_GT(set.GetPrice(level), 0);
        }
    }
    EXPECT_GT(game.GameParameters().ColorWarrning.x, game.GameParameters().ColorWarrning.y);
    EXPECT_FLOAT_EQ(game.GameBaseParameters().timeToInteractUI, 0.3f);
}

// A small valid document to break one piece at a time.
ordered_json ValidDocument() {
    // The cases below address these sets by index: 0 to 2 are Force, Speed and Health by name, and
    // 3 is Level, given by number, so both spellings are exercised. The Level set has no title,
    // price or resource type, and the document still loads, so those members are optional.
    ordered_json sets = ordered_json::array();
    for (const char* type : {"Force", "Speed", "Health"}) {
        sets.push_back({{"PlayerPropertyType", type},
                        {"Title", type},
                        {"BalanceCurve", {{"linear", {{1, 1}, {5, 5}}}}},
                        {"NeedResourceType", "Money"},
                        {"PriceCurve", {{"linear", {{1, 10}, {4, 40}}}}}});
    }
    sets.push_back(
        {{"PlayerPropertyType", 3}, {"BalanceCurve", {{"linear", {{2, 100}, {10, 1000}}}}}});
    return {{"gameParameters",
             {{"ColorWarrning", {{"r", 1}, {"g", 0}, {"b", 0}}},
              {"Balance", {{"playerPropertySets", sets}}}}}};
}

TEST(GameStorageLoaderTest, BadContentIsRefusedNamingThePlace) {
    struct Case {
        const char* name;
        std::function<void(ordered_json&)> edit;
        const char* message;
    };
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the edits would never reach the document.
    auto sets = [](ordered_json& d) -> ordered_json& {
        return d["gameParameters"]["Balance"]["playerPropertySets"];
    };
    const Case cases[] = {
        {"no Level set", [&](ordered_json& d) { sets(d).erase(3); },
         "balance.json: /gameParameters/Balance/playerPropertySets: no property set for Level"},
        {"title of the wrong type", [&](ordered_json& d) { sets(d)[0]["Title"] = 5; },
         "balance.json: /gameParameters/Balance/playerPropertySets/0/Title: expected a string, "
         "found number 5"},
        {"misspelt member", [&](ordered_json& d) { sets(d)[1]["BalanceCruve"] = 1; },
         "/gameParameters/Balance/playerPropertySets/1/BalanceCruve: unknown member"},
        {"unknown property", [&](ordered_json& d) { sets(d)[2]["PlayerPropertyType"] = "Charm"; },
         "/playerPropertySets/2/PlayerPropertyType: unknown value \"Charm\""},
        {"property out of range", [&](ordered_json& d) { sets(d)[3]["PlayerPropertyType"] = 7; },
         "/playerPropertySets/3/PlayerPropertyType: unknown value 7"},
        {"keys out of order",
         [&](ordered_json& d) {
             // The third key goes back from time 5 to time 3, so the reported path ends in 2/0:
             // key index 2, element 0, its time.
             sets(d)[0]["BalanceCurve"]["linear"] = {{1, 1}, {5, 5}, {3, 9}};
         },
         "/playerPropertySets/0/BalanceCurve/linear/2/0: key times must increase"},
        {"empty curve",
         [&](ordered_json& d) { sets(d)[0]["PriceCurve"]["linear"] = ordered_json::array(); },
         "/playerPropertySets/0/PriceCurve/linear: a curve needs at least one key"},
        {"free level",
         [&](ordered_json& d) {
             // At level 4 the curve gives 0.5, which truncates to 0. The message names the step
             // from level 3 because the need is sampled at the next level.
             sets(d)[3]["BalanceCurve"]["linear"] = {{2, 100}, {4, 0.5}, {10, 1000}};
         },
         "/playerPropertySets/3/BalanceCurve: the Level curve gives an XP requirement of 0 at "
         "level 4 (the step from level 3)"},
        {"free levels past the last key",
         [&](ordered_json& d) {
             // Level 6 still gives about 11, and the curve reaches 0 only at 6.5. The first whole
             // level at 0 is 7, past the last key, so checking levels up to that key would not be
             // enough.
             sets(d)[3]["BalanceCurve"]["linear"] = {{2, 100}, {6.5, 0}};
         },
         "requirement of 0 at level 7"},
        {"shaped curve dipping to zero",
         [&](ordered_json& d) {
             // Both keys have the value 10, so only the steep outgoing tangent pulls the curve
             // down between them. Looking at key values alone would accept it.
             sets(d)[3]["BalanceCurve"] = {{"keys",
                                            {{{"time", 2}, {"value", 10}, {"outTangent", -40}},
                                             {{"time", 5}, {"value", 10}, {"inTangent", 0}}}}};
         },
         "/playerPropertySets/3/BalanceCurve: the Level curve gives an XP requirement of"},
        {"colour out of range",
         [&](ordered_json& d) { d["gameParameters"]["ColorWarrning"]["g"] = 2; },
         "/gameParameters/ColorWarrning: colour components must lie within 0..1"},
        {"no parameters", [&](ordered_json& d) { d.erase("gameParameters"); },
         "balance.json: missing member \"gameParameters\""},
    };
    {
        // The unedited document must load; otherwise a case below could be refused for a reason
        // other than its own edit.
        GameStorage game;
        ASSERT_NO_THROW(GameStorageLoader::LoadJson(ValidDocument(), "balance.json", game));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a fresh document, so damage does not carry over to the next one.
        ordered_json doc = ValidDocument();
        c.edit(doc);
        GameStorage game;
        try {
            GameStorageLoader::LoadJson(doc, "balance.json", game);
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(GameStorageLoaderTest, RefusedFileLeavesTheStorageAsItWas) {
    testutil::ScratchDir dir;
    testutil::WriteFile(dir / "balance.json", R"({"gameParameters": )");
    GameStorage game;
    PlayerStorage storage;
    game.gameParameters.Balance.playerStorageSO = &storage;
    // This set marks the old state. It must survive the refused load, and the good load must
    // replace it: 4 sets afterwards, not 5.
    game.gameParameters.Balance.playerPropertySets.push_back(
        Set(PropertyType::Level, Curve::Constant(5)));
    try {
        GameStorageLoader::LoadFile(dir / "balance.json", game);
        ADD_FAILURE() << "accepted";
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind((dir / "balance.json").string() + ": not valid JSON", 0),
            0u)
            << e.what();
    }
    EXPECT_EQ(game.gameParameters.Balance.playerPropertySets.size(), 1u);

    GameStorageLoader::LoadJson(ValidDocument(), "balance.json", game);
    EXPECT_EQ(game.gameParameters.Balance.playerStorageSO, &storage);  // the link is kept
    EXPECT_EQ(game.gameParameters.Balance.playerPropertySets.size(), 4u);
}

}  // namespace
