/*
 * Spawns the combat content inside a running session and checks that it is complete. Both tests
 * take template names from the MutantStorage on the "CombatStorages" object, instantiate Angel,
 * Storm and Wolverine from them and look at the resulting parts. The first follows a mutant from
 * its initial look to its dead one. The second edits the kind's save record and watches the badge
 * follow it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/combat/BodiesStorage.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/Mutant.h"
#include "game/combat/MutantLevelBar.h"
#include "game/combat/MutantStorage.h"
#include "game/hub/BarEventZone.h"
#include "game/progress/MutantsData.h"
#include "game/progress/PlayerData.h"
#include "tests/support/SessionFixture.h"

namespace {

class MutantContentTest : public SessionFixture {};

// The kind templates are wired together, and the catalogues know every kind with the looks
// of all four levels.
TEST_F(MutantContentTest, KindTemplatesAndCataloguesAreComplete) {
    Begin();
    session->Start();
    RunUntil(7.0);
    engine::Scene& world = session->World();
    engine::GameObject* storages = world.Instantiate("CombatStorages");
    ASSERT_NE(storages, nullptr);
    auto* templates = storages->GetComponent<MutantStorage>();
    auto* materials = storages->GetComponent<MaterialsStorage>();
    auto* bodies = storages->GetComponent<BodiesStorage>();
    // ASSERT ends the test here, since the loop below dereferences all three catalogues.
    ASSERT_TRUE(templates && materials && bodies);
    ASSERT_NE(bodies->DummyBody, nullptr);

    float x = 60.f;
    for (MutantType type : {MutantType::Angel, MutantType::Storm, MutantType::Wolverine}) {
        const std::string kind = ToString(type);
        SCOPED_TRACE(kind);
        const MutantMaterialsPreset* preset = materials->MutantsMaterials.GetPresetByType(type);
        ASSERT_NE(preset, nullptr);
        // Levels count from 1 and the maximum is included. The expected name is built from
        // ToString, so Angel at level 2 must give "Angel/Level2".
        for (int level = 1; level <= MaterialsStorage::MaxMutantLevel; ++level) {
            ASSERT_NE(preset->GetMaterialByLevel(level), nullptr);
            EXPECT_EQ(*preset->GetMaterialByLevel(level), kind + "/Level" + std::to_string(level));
        }
        ASSERT_NE(bodies->GetBody(type), nullptr);

        const std::string* name = templates->Get(type);
        ASSERT_NE(name, nullptr);
        engine::GameObject* go = world.Instantiate(*name, nullptr, engine::Vec3(x, 0.f, 60.f));
        x += 10.f;
        auto* mutant = go->GetComponent<Mutant>();
        ASSERT_NE(mutant, nullptr);
        EXPECT_EQ(mutant->Type, type);
        ASSERT_TRUE(mutant->HeroStats() && mutant->EnemiesDetector && mutant->ViewDetector() &&
                    mutant->BodyRenderer && mutant->recruitingEventZone && mutant->mobRagdoll);
        mutant->InitPerson();
        // No team is set beforehand, so the template's own settings must already lead to the Red
        // look.
        EXPECT_EQ(mutant->BodyRenderer->mainMeshRenderer->material, "Red");
        EXPECT_FALSE(mutant->recruitingEventZone->gameObject().activeSelf());
        // The mutant is passed as its own attacker, which saves creating a second fighter.
        mutant->HeroStats()->Damage(mutant->HeroStats(), 100000);  // no slot open: death
        EXPECT_EQ(mutant->BodyRenderer->mainMeshRenderer->material, "Dead");
    }
}

// Each kind's badge shows one star per level above the first on an ally, and none on an enemy.
TEST_F(MutantContentTest, EachKindsBadgeShowsItsAllysLevelInStars) {
    Begin();
    session->Start();
    RunUntil(7.0);
    engine::Scene& world = session->World();
    auto* templates = world.Instantiate("CombatStorages")->GetComponent<MutantStorage>();
    ASSERT_NE(templates, nullptr);
    float x = 60.f;
    for (MutantType type : {MutantType::Angel, MutantType::Storm, MutantType::Wolverine}) {
        SCOPED_TRACE(ToString(type));
        engine::GameObject* go =
            world.Instantiate(*templates->Get(type), nullptr, engine::Vec3(x, 0.f, 60.f));
        x += 10.f;
        auto* mutant = go->GetComponent<Mutant>();
        MutantLevelBar* bar = mutant->mutantLevelBar;
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->container, nullptr);
        // The first level has no star, so a maximum of 4 needs 3 images.
        ASSERT_EQ(bar->activeStarImages.size(),
                  static_cast<size_t>(MaterialsStorage::MaxMutantLevel - 1));
        for (engine::Image* star : bar->activeStarImages) {
            ASSERT_NE(star, nullptr);
            EXPECT_TRUE(star->transform().IsChildOf(bar->container));
            EXPECT_FALSE(star->sprite.empty());
        }
        // Uses activeInHierarchy, so a star under a hidden container does not count even if its
        // own flag is on.
        auto shownStars = [bar] {
            int n = 0;
            for (engine::Image* star : bar->activeStarImages)
                n += star->gameObject().activeInHierarchy() ? 1 : 0;
            return n;
        };

        // This is a reference into the save record, so the AddLevel call below changes what the
        // mutant reads.
        MutantData& data = Record()->MutantsData.GetMutantData(type);
        data.Level = 2;
        mutant->SetTeam(TeamType::Union);
        mutant->InitPerson();
        EXPECT_TRUE(bar->container->gameObject().activeInHierarchy());
        EXPECT_EQ(shownStars(), 1);
        // Level 2 becomes 4, giving 3 stars. InitPerson is not called again, so the badge has to
        // react to the record's change by itself.
        data.AddLevel(2);
        EXPECT_EQ(shownStars(), 3);

        // The record still says level 4 here; only the team differs, and ChangeLevel must hide the
        // badge because of it.
        mutant->SetTeam(TeamType::Enemy);
        mutant->ChangeLevel();
        EXPECT_FALSE(bar->container->gameObject().activeInHierarchy());
    }
}

}  // namespace
