/*
 * Feeds small hand-built JSON objects to CombatContentCheck and compares the refusal, path and
 * message together, with the expected text. The builders produce content that passes, and the
 * refused cases each spoil it in one place, so the path shows whether the check points at that
 * place. An empty string stands for accepted content. The tests cover the mutant and material
 * storages, the kinds of mutants placed in levels, and the game storage that a HeroStats needs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/combat/CombatContentCheck.h"

namespace {

using json = nlohmann::json;

// Builds one material preset with level materials 1 to levels, so Preset("Storm", 3) ends at
// Storm/Level3. The red and dead flags leave out one material to provoke a refusal.
json Preset(const std::string& kind, int levels, bool red = true, bool dead = true) {
    json p = {{"MutantType", kind},
              {"mutantMaterials", json::array()},
              {"levelMaterials", json::array()}};
    if (red)
        p["mutantMaterials"].push_back({{"MaterialType", "Red"}, {"Material", "Red"}});
    // Written as a number on purpose: enum fields may hold a name or a value, and 1 has to count
    // as Dead here.
    if (dead)
        p["mutantMaterials"].push_back({{"MaterialType", 1}, {"Material", "Dead"}});
    for (int i = 1; i <= levels; ++i)
        p["levelMaterials"].push_back(kind + "/Level" + std::to_string(i));
    return p;
}

// Places both storages one child deep, so a reported path must contain children/0. The mutant
// storage is component 0 and the materials storage is component 1, and the expected paths depend
// on this order.
json Storages(json presets, json mutants, json soldiers = json::array()) {
    return {{"name", "Storages"},
            {"children",
             {{{"name", "Inner"},
               {"components",
                {{{"type", "MutantStorage"}, {"mutants", mutants}},
                 {{"type", "MaterialsStorage"},
                  {"MutantsMaterials", {{"presets", presets}}},
                  {"SoldiersMaterials", {{"soldierMaterialPresets", soldiers}}}}}}}}}};
}

// The last kind is given by its number; 3 has to be read as Wolverine.
const json kAllMutants = {{{"Type", "Angel"}, {"Template", "A"}},
                          {{"Type", "Storm"}, {"Template", "S"}},
                          {{"Type", 3}, {"Template", "W"}}};

// Returns "path: message" for a refusal and an empty string for accepted content. Another
// exception type is not caught and fails the test.
std::string Problem(const json& object) {
    try {
        CombatContentCheck::CheckObject(object, "content/templates/mutants.json", "/templates/X");
    } catch (const engine::JsonError& e) {
        return e.Path() + ": " + e.Message();
    }
    return "";
}

TEST(CombatContentCheckTest, RefusesMissingKindsAndLooksWithTheirPath) {
    // Four level materials are the least that passes. Storm has five here, which shows that extra
    // ones are allowed, while a case below gives it three and is refused.
    const json good = {Preset("Angel", 4), Preset("Storm", 5), Preset("Wolverine", 4)};
    const json soldier = {{{"SoldierType", "Riflier"},
                           {"BodyMaterial", "Soldier"},
                           {"materials",
                            {{{"MaterialType", "Red"}, {"Material", "Red"}},
                             {{"MaterialType", "Dead"}, {"Material", "Dead"}}}}}};
    // A missing entry has no path of its own, so the refusal names the list it should be in; a
    // faulty entry is named by its index, such as presets/1 for Storm.
    const std::string base = "/templates/X/children/0/components/";
    struct Case {
        json object;
        std::string problem;
    } cases[] = {
        {Storages(good, kAllMutants, soldier), ""},
        {Storages(good, json::array({kAllMutants[0], kAllMutants[2]})),
         base + "0/mutants: no template for the mutant kind Storm"},
        {Storages({Preset("Angel", 4), Preset("Storm", 3), Preset("Wolverine", 4)}, kAllMutants),
         base + "1/MutantsMaterials/presets/1/levelMaterials: Storm needs level materials up "
                "to level 4"},
        {Storages({Preset("Angel", 4), Preset("Storm", 4)}, kAllMutants),
         base + "1/MutantsMaterials/presets: no materials for the mutant kind Wolverine"},
        {Storages({Preset("Angel", 4, true, false), Preset("Storm", 4), Preset("Wolverine", 4)},
                  kAllMutants),
         base + "1/MutantsMaterials/presets/0/mutantMaterials: Angel has no Dead material"},
        {Storages(good, kAllMutants, {{{"SoldierType", "Riflier"}, {"BodyMaterial", ""}}}),
         base + "1/SoldiersMaterials/soldierMaterialPresets/0/BodyMaterial: a soldier needs a "
                "body material"},
        {json{{"name", "Other"}, {"components", {{{"type", "MeshRenderer"}}}}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problem(c.object), c.problem);
}

}  // namespace

namespace {

TEST(CombatContentCheckTest, RefusesAMutantWhoseKindHasNoTemplate) {
    const std::string file = "content/templates/levels.json";
    // Wraps the mutant two children deep, which gives the children/0/children/0 part of the
    // expected path.
    auto level = [](json mutant) {
        return json{{"name", "Level"}, {"children", {{{"name", "Spawn"}, {"children", {mutant}}}}}};
    };
    auto problem = [&](const json& object, std::set<MutantType> catalogue) -> std::string {
        try {
            CombatContentCheck::CheckMutantKinds(object, file, "/templates/L", catalogue);
        } catch (const engine::JsonError& e) {
            // Checked here because the returned text holds only the path and the message.
            EXPECT_EQ(e.File(), file);
            return e.Path() + ": " + e.Message();
        }
        return "";
    };
    const std::set<MutantType> all = {MutantType::Angel, MutantType::Storm, MutantType::Wolverine};
    // Ends in components/1 because the cases put HeroStats first and the mutant's own component
    // second. If the kind is written there, /Type follows; if it is absent, the path stops at the
    // component.
    const std::string at = "/templates/L/children/0/children/0/components/1";
    struct Case {
        json object;
        // Set per case, so that a valid kind can be refused too: Type 0 reads as Angel, which is
        // missing from a catalogue holding only Storm.
        std::set<MutantType> catalogue;
        std::string problem;
    } cases[] = {
        // A copy of a kind template keeps the template's kind.
        {level({{"name", "Storm"}, {"template", "StormMutant"}}), all, ""},
        {level({{"name", "Storm"},
                {"template", "StormMutant"},
                {"components", {{{"type", "HeroStats"}}, {{"type", "Storm"}, {"Type", "Jager"}}}}}),
         all, at + "/Type: the mutant kind Jager has no template in the mutant catalogue"},
        {level({{"name", "Angel"},
                {"components", {{{"type", "HeroStats"}}, {{"type", "Angel"}, {"Type", 0}}}}}),
         {MutantType::Storm},
         at + "/Type: the mutant kind Angel has no template in the mutant "
              "catalogue"},
        // Without a template and without a kind of its own it is of no kind at all.
        {level({{"name", "Wolverine"},
                {"components", {{{"type", "HeroStats"}}, {{"type", "Wolverine"}}}}}),
         all, at + ": the mutant kind None has no template in the mutant catalogue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problem(c.object, c.catalogue), c.problem) << c.object.dump();

    std::set<MutantType> found;
    // The presets are empty, so the kinds can come only from the mutant list, including the one
    // written as 3.
    CombatContentCheck::CollectCatalogue(Storages(json::array(), kAllMutants), found);
    EXPECT_EQ(found, all);
}

}  // namespace

namespace {

// Damage numbers take their colour from the game storage: a fighter's health without one is
// refused where it is written. A template use changes the template's health, which has it.
TEST(CombatContentCheckTest, RefusesAHealthWithoutTheGameStorage) {
    const json stats = {{"type", "HeroStats"}, {"gameStorageSO", "$GameStorage"}};
    // Sets a health value but no gameStorageSO. The same component is refused in an object of its
    // own and accepted where the object uses a template.
    const json bare = {{"type", "HeroStats"}, {"MaxHealth", 60}};
    struct Case {
        json object;
        std::string problem;
    } cases[] = {
        {json{{"name", "Soldier"}, {"components", {{{"type", "Target"}}, stats}}}, ""},
        {json{{"name", "Soldier"}, {"components", {{{"type", "Target"}}, bare}}},
         "/templates/X/components/1/gameStorageSO: a HeroStats needs the game storage for its "
         "damage numbers"},
        {json{{"name", "Level"}, {"children", {{{"name", "Enemy"}, {"components", {bare}}}}}},
         "/templates/X/children/0/components/0/gameStorageSO: a HeroStats needs the game "
         "storage for its damage numbers"},
        {json{{"name", "Enemy"}, {"template", "RifleSoldier"}, {"components", {bare}}}, ""},
        {json{{"name", "Dummy"}, {"components", {{{"type", "HeroStatsDummy"}}}}}, ""},
    };
    // The dump tells the cases apart when one fails. The last one has a type that merely begins
    // with HeroStats, so the check must compare the whole name.
    for (const Case& c : cases)
        EXPECT_EQ(Problem(c.object), c.problem) << c.object.dump();
}

}  // namespace
