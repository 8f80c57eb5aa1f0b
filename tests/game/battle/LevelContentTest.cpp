/*
 * Checks that loading refuses content the game could not play, and that the report names the file,
 * the JSON path and the reason. SetUp builds a valid set of documents in memory, a case damages
 * one spot, and LoadProblem writes the files and loads them with the engine, soldier, combat and
 * battle registrations. The expected texts are compared whole, so the order of components,
 * children and kinds in the fixture is part of each expected path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/ScratchDir.h"
#include "game/combat/BattleContent.h"
#include "game/combat/CombatContent.h"
#include "game/combat/SoldiersContent.h"
#include "game/frame/GameStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/EngineContent.h"

namespace {

using json = nlohmann::ordered_json;

// A small content folder with one level (a spawn point and a soldier, plus an Angel where a
// case puts one), the mutant catalogue with the three kinds and their looks, and two worlds.
// Loaded through the battle and combat registrations, as the game loads its content.
class LevelContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        std::filesystem::create_directories(dir / "templates");
        // SetUp also runs between the cases of one test, so entries left by the case before must
        // be dropped here.
        kinds = json::object();
        // A "$" name refers to an asset registered with the registry, an "@" name to an object of
        // the same template. The JSON library reads a list of pairs that begin with a string as an
        // object, so the extra braces around the component make "components" an array of one.
        level = {
            {"components",
             {{{"type", "Level"},
               {"playerStorageSO", "$PlayerStorage"},
               {"SpawnPoint", "@Spawn"},
               {"enemies", {"@Grunt"}}}}},
            {"children",
             {{{"name", "Spawn"}}, {{"name", "Grunt"}, {"components", {{{"type", "Soldier"}}}}}}}};
        json presets = json::array();
        json mutants = json::array();
        // The order matters to the cases: Angel is entry 0, Storm 1 and Wolverine 2 in both the
        // mutants and the presets.
        for (const char* kind : {"Angel", "Storm", "Wolverine"}) {
            json levels = json::array();
            // Four materials for each kind, such as "Angel/Level1" to "Angel/Level4", which is
            // exactly as many as the load asks for.
            for (int l = 1; l <= 4; ++l)
                levels.push_back(std::string(kind) + "/Level" + std::to_string(l));
            presets.push_back({{"MutantType", kind},
                               {"mutantMaterials",
                                {{{"MaterialType", "Red"}, {"Material", "Red"}},
                                 {{"MaterialType", "Dead"}, {"Material", "Dead"}}}},
                               {"levelMaterials", levels}});
            mutants.push_back({{"Type", kind}, {"Template", std::string(kind) + "Mutant"}});
            kinds[std::string(kind) + "Mutant"] = {
                {"components", {{{"type", kind}, {"Type", kind}}}}};
        }
        // The catalogue is component 0 and the looks are component 1; cases and expected paths use
        // these indexes.
        kinds["Storages"] = {
            {"components",
             {{{"type", "MutantStorage"}, {"mutants", mutants}},
              {{"type", "MaterialsStorage"}, {"MutantsMaterials", {{"presets", presets}}}}}}};
        // Both worlds share the one level, so a problem in Level_A is reported for the first place
        // that uses it, /worlds/0/levels/0.
        worlds = {{"worlds",
                   {{{"WorldType", "World_01"}, {"levels", {"Level_A"}}},
                    {{"WorldType", "World_02"}, {"levels", {"Level_A"}}}}}};
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    // The problem the load reports ("" when the content loads): its file below the content
    // folder, its JSON path and its message.
    std::string LoadProblem() {
        // The files are written on each call, so whatever a case changed in the members before the
        // call is what gets loaded.
        testutil::WriteFile(dir / "levels.json", worlds.dump(1));
        testutil::WriteFile(dir / "templates/levels.json",
                            json{{"templates", {{"Level_A", level}}}}.dump(1));
        testutil::WriteFile(dir / "templates/mutants.json", json{{"templates", kinds}}.dump(1));
        // Both storages are declared ahead of the registry, which is given their addresses, so
        // they outlive it and the loader.
        PlayerStorage playerStorage;
        GameStorage gameStorage;
        ComponentRegistry registry;
        RegisterEngineContent(registry);
        registry.Asset("PlayerStorage", &playerStorage);
        registry.Asset("GameStorage", &gameStorage);
        RegisterSoldiersContent(registry);
        RegisterCombatContent(registry);
        RegisterBattleContent(registry);
        ContentLoader loader(registry);
        try {
            loader.Load(dir.Path());
        } catch (const engine::JsonError& e) {
            // The scratch folder's path is no part of the expected text, so it is cut off the
            // front. Forward slashes on both sides make the comparison work on any platform.
            const std::string root = dir.Path().generic_string() + "/";
            std::string file = std::filesystem::path(e.File()).generic_string();
            // A match at position 0 means the file name starts with the root; any other name is
            // left whole.
            if (file.rfind(root, 0) == 0)
                file = file.substr(root.size());
            return file + ": " + e.Path() + ": " + e.Message();
        }
        return "";
    }
    // Refers into the current level document, so it must be called anew after SetUp has assigned a
    // fresh one.
    json& LevelComponent() { return level["components"][0]; }

    // One folder serves all cases of a test; each load overwrites the same three files.
    testutil::ScratchDir dir;
    json level;
    json kinds = json::object();
    json worlds;
};

TEST_F(LevelContentTest, RefusesLevelsTheGameCouldNotPlayNamingFileAndPath) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string problem;
    };
    // The first case changes nothing and must load. Without it, a fault in the fixture could pass
    // for the one a case puts in.
    const Case cases[] = {
        {"the fixture itself", [] {}, ""},
        {"a world without levels", [this] { worlds["worlds"][1]["levels"] = json::array(); },
         "levels.json: /worlds/1/levels: a world needs at least one level"},
        {"a level without a spawn point", [this] { LevelComponent().erase("SpawnPoint"); },
         "levels.json: /worlds/0/levels/0: the level \"Level_A\" has no Level with a SpawnPoint"},
        {"an enemy that is not a fighter",
         [this] { LevelComponent()["enemies"].push_back("@Spawn"); },
         "templates/levels.json: /templates/Level_A/components/0/enemies/1: dangling reference "
         "\"@Spawn\": the object \"Spawn\" has no Bot"},
        {"an enemy mutant of a kind without a template",
         [this] {
             // Odd uses a template that exists and differs only in its Type, so the kind Jager is
             // the sole problem. It is child 2, after Spawn and Grunt, as the path says.
             level["children"].push_back(
                 {{"name", "Odd"},
                  {"template", "AngelMutant"},
                  {"components", {{{"type", "Angel"}, {"Type", "Jager"}}}}});
             LevelComponent()["enemies"].push_back("@Odd");
         },
         "templates/levels.json: /templates/Level_A/children/2/components/0/Type: the mutant "
         "kind Jager has no template in the mutant catalogue"},
        {"a catalogue without one of the kinds",
         [this] { kinds["Storages"]["components"][0]["mutants"].erase(1); },
         "templates/mutants.json: /templates/Storages/components/0/mutants: no template for the "
         "mutant kind Storm"},
        {"looks that stop before level 4",
         [this] {
             // Index 3 is the fourth material, so Wolverine keeps levels 1 to 3 and lacks level 4.
             kinds["Storages"]["components"][1]["MutantsMaterials"]["presets"][2]["levelMaterials"]
                 .erase(3);
         },
         "templates/mutants.json: /templates/Storages/components/1/MutantsMaterials/presets/2/"
         "levelMaterials: Wolverine needs level materials up to level 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // googletest runs SetUp and TearDown once for the whole test, so they are called by hand
        // to give every case undamaged documents. The change must follow SetUp, which would
        // otherwise overwrite it.
        TearDown();
        SetUp();
        c.change();
        EXPECT_EQ(LoadProblem(), c.problem);
    }
}

}  // namespace
