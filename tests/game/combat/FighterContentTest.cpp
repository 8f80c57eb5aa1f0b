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
// it takes in the balance's warning colour, next to a heart.
TEST_F(FighterContentTest, EveryFighterShowsItsDamageInTheWarningColourWithAHeart) {
    Begin();
    session->Start();
    RunUntil(7.0);
    engine::Scene& world = session->World();
    const glm::vec4 warning = session->Assets().gameStorage.GameParameters().ColorWarrning;
    auto* templates = world.Instantiate("CombatStorages")->GetComponent<MutantStorage>();
    ASSERT_NE(templates, nullptr);

    struct Shown {
        int count = 0;
        engine::Color color{};
        std::string icon;
        int times = 0;
    } shown;
    engine::Subscriptions subs;
    subs.Add(HitPoints::HitPointController::PlayHitPointAction,
             [&](engine::Vec3, int count, engine::Color color, std::string_view icon, float) {
                 shown = {count, color, std::string(icon), shown.times + 1};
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
        const int before = shown.times;
        stats->Damage(nullptr, 3);
        ASSERT_EQ(shown.times, before + 1);
        EXPECT_EQ(shown.count, -3);
        EXPECT_FLOAT_EQ(shown.color.r, warning.x);
        EXPECT_FLOAT_EQ(shown.color.g, warning.y);
        EXPECT_FLOAT_EQ(shown.color.b, warning.z);
        EXPECT_FLOAT_EQ(shown.color.a, warning.w);
        EXPECT_EQ(shown.icon, "icons/heart");
    }
    // The content's colour, not a stand-in.
    EXPECT_FLOAT_EQ(warning.y, 0.27f);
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
