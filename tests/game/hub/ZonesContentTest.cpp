/*
 * Loads a scratch copy of the real content after adding zones to it, to check which zones
 * GameAssets::LoadContent accepts and where it reports the ones it refuses. SetUp copies the
 * folder and parses scenes/game.json into `scene`. Append changes only that document in memory, so
 * a test has to call Save before it loads. A refusal arrives as engine::JsonError, whose file and
 * JSON path must lead to the object or field the test wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/ScratchDir.h"
#include "game/scene/GameAssets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// A copy of the real content/ folder with extra objects appended to the game scene.
class ZonesContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        fs::copy(HELIX_CONTENT_DIR, dir.Path(), fs::copy_options::recursive);
        std::ifstream in(dir.Path() / "scenes/game.json");
        scene = ordered_json::parse(in);
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    // Appends an object to the game scene; returns its JSON path.
    std::string Append(const ordered_json& object) {
        scene["objects"].push_back(object);
        // The new object is the last one, so with 12 objects already in the scene its path is
        // /objects/12.
        return "/objects/" + std::to_string(scene["objects"].size() - 1);
    }
    void Save() {
        std::ofstream out(dir.Path() / "scenes/game.json");
        out << scene.dump(2);
    }
    static ordered_json PartZone(const ordered_json& fields) {
        ordered_json component = {{"type", "PartInteractionZone"},
                                  {"parentRoom", "@/Hub/Rooms/Laboratory"},
                                  {"parentPart", "@/Hub/Rooms/Laboratory/Body/Parts/Part1"}};
        // The given fields replace the defaults above, so {"parentPart", nullptr} leaves the key
        // in place with a null value instead of removing it.
        for (auto& [key, value] : fields.items())
            component[key] = value;
        return {{"name", "ZoneUnderTest"},
                {"template", "PartPurchaseZone"},
                {"components", ordered_json::array({component})}};
    }

    testutil::ScratchDir dir;
    ordered_json scene;
};

TEST_F(ZonesContentTest, APlacedZoneWithItsRoomAndPartLoads) {
    Append(PartZone({{"price", 300}, {"TargetLevel", 2}}));
    ordered_json upgrade = {
        {"name", "Upgrade"},
        {"template", "RoomUpgradeZone"},
        {"components", {{{"type", "UpgradeRoomZone"}, {"parentRoom", "@/Hub/Rooms/Laboratory"}}}}};
    Append(upgrade);
    Save();
    GameAssets assets;
    EXPECT_NO_THROW(assets.LoadContent(dir.Path()));
}

TEST_F(ZonesContentTest, ZonesTheGameCouldNotRunAreRefusedWithFileAndPath) {
    struct Case {
        const char* name;
        ordered_json object;
        std::string pathSuffix;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"negative price", PartZone({{"price", -5}}), "/components/0/price",
         "price cannot be negative"},
        {"part zone without its part", PartZone({{"parentPart", nullptr}}), "",
         "has no part (parentPart)"},
        {"part of another room", PartZone({{"parentPart", "@/Hub/Rooms/Science/Body/Parts/Part1"}}),
         "", "which is not a part of the room"},
        {"room zone without its room",
         {{"name", "ZoneUnderTest"}, {"template", "RoomPurchaseZone"}},
         "",
         "has no room (parentRoom)"},
    };
    // Every case starts again from this copy; otherwise the bad zone of an earlier case would
    // still be in the saved file and could be reported first.
    const ordered_json original = scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = original;
        // An empty suffix means that the error points at the whole object, while the price case
        // expects the path to go on to /components/0/price.
        const std::string path = Append(c.object) + c.pathSuffix;
        Save();
        GameAssets assets;
        try {
            assets.LoadContent(dir.Path());
            ADD_FAILURE() << "the content was accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(fs::path(e.File()), dir.Path() / "scenes/game.json");
            EXPECT_EQ(e.Path(), path);
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.what();
        }
        // SetUp runs once for the whole loop, so the static state has to be reset here between two
        // loads.
        engine::Statics::ResetAll();
    }
}

TEST_F(ZonesContentTest, ANegativePriceInATemplateIsRefused) {
    ordered_json templates = {
        {"templates",
         {{"CheapZone",
           {{"template", "RoomUpgradeZone"},
            {"components", {{{"type", "UpgradeRoomZone"}, {"price", -1}}}}}}}}};
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadContent reads it.
    std::ofstream(dir.Path() / "templates/extra.json") << templates.dump(2);
    GameAssets assets;
    try {
        assets.LoadContent(dir.Path());
        ADD_FAILURE() << "the content was accepted";
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(fs::path(e.File()), dir.Path() / "templates/extra.json");
        EXPECT_EQ(e.Path(), "/templates/CheapZone/components/0/price");
    }
}

}  // namespace
