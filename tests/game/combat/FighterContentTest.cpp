#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/HeroStats.h"
#include "game/combat/HitPointController.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/Soldier.h"
#include "game/frame/GameStorage.h"
#include "game/frame/Installer.h"
#include "game/hero/PlayerController.h"
#include "tests/support/SessionFixture.h"

namespace {

class FighterContentTest : public SessionFixture {};

// Every fighter of the content (the hero, the rifle soldier, each mutant kind) shows the damage
// it takes next to a heart, as a number about itself: in the balance's warning colour on the
// player's side, in the colour of damage dealt on the enemy's.
TEST_F(FighterContentTest, EveryFighterShowsItsDamageInItsSidesColourWithAHeart) {
    Begin();
    session->Start();
    RunUntil(7.0);
    engine::Scene& world = session->World();
    const GameParameters& parameters = session->Assets().gameStorage.GameParameters();
    auto* templates = world.Instantiate("CombatStorages")->GetComponent<MutantStorage>();
    ASSERT_NE(templates, nullptr);

    struct Shown {
        const engine::Object* target = nullptr;
        int count = 0;
        engine::Color color{};
        std::string icon;
        int times = 0;
    } shown;
    engine::Subscriptions subs;
    subs.Add(HitPoints::HitPointController::PlayTargetHitPointAction,
             [&](const engine::Object* target, engine::Vec3, int count, engine::Color color,
                 std::string_view icon, float) {
                 shown = {target, count, color, std::string(icon), shown.times + 1};
             });

    std::vector<std::pair<std::string, HeroStats*>> fighters;
    fighters.emplace_back("hero", Installer::Get<PlayerController>()->HeroStats());
    float x = 60.f;
    for (const std::string& name :
         {std::string("RifleSoldier"), *templates->Get(MutantType::Angel),
          *templates->Get(MutantType::Storm), *templates->Get(MutantType::Wolverine)}) {
        engine::GameObject* go = world.Instantiate(name, nullptr, engine::Vec3(x, 0.f, 60.f));
        x += 10.f;
        fighters.emplace_back(name, go->GetComponent<HeroStats>());
    }
    for (const auto& [name, stats] : fighters) {
        SCOPED_TRACE(name);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->gameStorageSO, &session->Assets().gameStorage);
        for (TeamType team : {TeamType::Union, TeamType::Enemy}) {
            stats->Config(team);
            const glm::vec4 expected =
                team == TeamType::Union ? parameters.ColorWarrning : parameters.ColorDamageDealt;
            const int before = shown.times;
            stats->Damage(nullptr, 3);
            ASSERT_EQ(shown.times, before + 1);
            EXPECT_EQ(shown.target, stats);
            EXPECT_EQ(shown.count, -3);
            EXPECT_FLOAT_EQ(shown.color.r, expected.x);
            EXPECT_FLOAT_EQ(shown.color.g, expected.y);
            EXPECT_FLOAT_EQ(shown.color.b, expected.z);
            EXPECT_FLOAT_EQ(shown.color.a, expected.w);
            EXPECT_EQ(shown.icon, "icons/heart");
        }
    }
    // The content's colours, not stand-ins, and apart.
    EXPECT_FLOAT_EQ(parameters.ColorWarrning.y, 0.27f);
    EXPECT_FLOAT_EQ(parameters.ColorDamageDealt.y, 0.95f);
}

// A soldier wears the looks of its kind's preset in the materials storage: the normal body
// with the gear look while alive, everything in the dead look once dead.
TEST_F(FighterContentTest, ASoldierWearsItsKindsPresetFromTheMaterialsStorage) {
    Begin();
    session->Start();
    RunUntil(7.0);
    engine::Scene& world = session->World();
    auto* materials = world.FindObjectOfType<MaterialsStorage>(true);  // the scene's storage
    ASSERT_NE(materials, nullptr);
    // Looks of the storage's own, so that a soldier's is seen to come from it.
    for (SoldierMaterialPreset& preset : materials->SoldiersMaterials.soldierMaterialPresets) {
        preset.BodyMaterial = "PresetBody";
        for (MutantMaterial& look : preset.materials)
            look.Material = look.MaterialType == MaterialType::Red ? "PresetGear" : "PresetDead";
    }
    auto* soldier = world.Instantiate("RifleSoldier", nullptr, engine::Vec3(60.f, 0.f, 60.f))
                        ->GetComponent<Soldier>();
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(soldier->skinnedMeshRenderer, nullptr);
    ASSERT_FALSE(soldier->meshes.empty());
    soldier->InitPerson();
    EXPECT_EQ(soldier->skinnedMeshRenderer->material, "PresetBody");
    for (engine::MeshRenderer* gear : soldier->meshes)
        EXPECT_EQ(gear->material, "PresetGear");
    soldier->SetMaterial(MaterialType::Dead);
    EXPECT_EQ(soldier->skinnedMeshRenderer->material, "PresetDead");
    for (engine::MeshRenderer* gear : soldier->meshes)
        EXPECT_EQ(gear->material, "PresetDead");
}

}  // namespace
