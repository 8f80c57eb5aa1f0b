/*
 * Checks the hero as the game's content describes it, built by the content loader instead of by
 * hand. SetUp copies the needed content into a scratch directory, registers component types and
 * storages, loads, builds the template on a floor and finally constructs the controller. The order
 * matters: the registry is filled before loading, and the scene with its physics exists before the
 * template is built. One test follows the references between the built components; the other lets
 * the hero fall, run and stop while it counts puffs and footstep sounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/storage/ScratchDir.h"
#include "game/combat/CombatContent.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MobRagdoll.h"
#include "game/frame/GameStorage.h"
#include "game/frame/GameStorageLoader.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroContent.h"
#include "game/hero/HeroTools.h"
#include "game/hero/ParticleSteps.h"
#include "game/hero/PlayerController.h"
#include "game/hero/PlayerTargetArrow.h"
#include "game/hero/ToolSet.h"
#include "game/presentation/CineCameraController.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesContent.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/EngineContent.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The hero template of the game's content, built on its own and played on a floor.
class HeroTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        GameStorageLoader::LoadFile(std::string(HELIX_CONTENT_DIR) + "/balance.json", gameStorage);
        playerStorage.gameStorageSO = &gameStorage;
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;

        RegisterEngineContent(registry);
        RegisterHeroContent(registry);
        RegisterCombatContent(registry);     // health, detector and ragdoll of the hero
        RegisterResourcesContent(registry);  // the hero carries a resource stack
        // Registered by address: the built controller is expected to point at these very objects
        // and not at copies.
        registry.Asset("GameStorage", &gameStorage);
        registry.Asset("PlayerStorage", &playerStorage);
        // The loader gets a content tree of its own, holding just the files listed below; no scene
        // is put into it.
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "scenes");
        for (const char* file :
             {"templates/hero.json", "templates/resources.json", "resources.json"}) {
            // Throws if a content file cannot be copied, so the setup fails here and not later on
            // a half-filled directory.
            std::filesystem::copy_file(std::string(HELIX_CONTENT_DIR) + "/" + file, dir / file);
        }
        // The persons' health bar the hero wears lives with the soldiers; a plain one stands
        // in for it.
        std::ofstream(dir / "templates" / "health_bar.json")
            << R"({"templates": {"PersonHealthBar": {"name": "PersonHealthBar",)"
               R"( "components": [{"type": "HealthBar"}]}}})";
        // The stream above is a temporary that closes at the end of its statement, so the file is
        // complete on disk before loading starts.
        loader = std::make_unique<ContentLoader>(registry);
        loader->Load(dir.Path());

        scene = std::make_unique<engine::Scene>("hero template");
        engine::Scene::SetCurrent(scene.get());
        engine::PhysicsWorld::Attach(*scene);
        engine::GameObject* floor = scene->CreateGameObject("Floor");
        floor->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        floor->AddComponent<engine::BoxCollider>(Vec3(100.f, 1.f, 100.f));
        engine::GameObject* eye = scene->CreateGameObject("Camera");
        // 12 up and 12 back at a pitch of 45 degrees looks at the origin, with the camera's right
        // along world +x.
        eye->transform().SetPosition(Vec3(0.f, 12.f, -12.f));
        eye->transform().SetEulerAngles(Vec3(45.f, 0.f, 0.f));
        eye->AddComponent<engine::Camera>();
        cameras = scene->CreateGameObject("Cameras")->AddComponent<CineCameraController>();
        joystick = scene->CreateGameObject("Joystick")->AddComponent<engine::Joystick>();
        hero = loader->BuildTemplate(*scene, "Hero", nullptr);
        // A fatal failure here ends SetUp, and the test body is then skipped, so the tests may use
        // hero and controller without checking them again.
        ASSERT_NE(hero, nullptr);
        controller = hero->GetComponent<PlayerController>();
        ASSERT_NE(controller, nullptr);
        // There is no hub in this world, so null is passed for it.
        controller->Construct(joystick, cameras, nullptr);
    }
    void TearDown() override {
        // The callbacks refer to local variables of the test body, which are gone by now, so they
        // must be removed before the scene's destruction can raise another event.
        subs.Clear();
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            scene->Step(1.f / 60.f);
    }

    engine::LogCapture log;
    testutil::ScratchDir dir;
    GameStorage gameStorage;
    PlayerStorage playerStorage;
    // Declared before the loader that is built from it, and so destroyed after it.
    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<engine::Scene> scene;
    CineCameraController* cameras = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::GameObject* hero = nullptr;
    PlayerController* controller = nullptr;
    engine::Subscriptions subs;
};

TEST_F(HeroTemplateTest, IsWiredTogether) {
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(controller->characterController, hero->GetComponent<engine::CharacterMover>());
    EXPECT_EQ(controller->mainCollider, controller->characterController);
    EXPECT_EQ(controller->heroStats, hero->GetComponent<HeroStats>());
    EXPECT_EQ(controller->gameStorageSO, &gameStorage);
    EXPECT_EQ(controller->playerStorageSO, &playerStorage);
    // Pointers that later lines go through are asserted, which stops the test before a null is
    // followed; the rest are only expected, so one run can report several wrong links.
    ASSERT_NE(controller->HeroBody, nullptr);
    AnimationController* animation = controller->HeroBody->AnimationController;
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->Animator, nullptr);
    ASSERT_NE(controller->HeroBody->HeroTools, nullptr);
    EXPECT_EQ(controller->bodyContainer, &controller->HeroBody->transform());
    ASSERT_EQ(controller->HeroBody->HeroTools->toolSets.size(), 2u);
    EXPECT_EQ(controller->HeroBody->HeroTools->toolSets[0]->HeroToolType, ToolType::Xbook);
    ASSERT_NE(controller->mobRagdoll, nullptr);
    ASSERT_NE(controller->mobRagdoll->mainRigidbody, nullptr);
    EXPECT_TRUE(controller->mobRagdoll->mainRigidbody->isKinematic);
    ASSERT_NE(controller->EnemiesDetector, nullptr);
    EXPECT_NE(controller->EnemiesDetector->sphereCollider, nullptr);
    ASSERT_NE(controller->PlayerTargetArrow, nullptr);
    EXPECT_EQ(controller->PlayerTargetArrow->arrowParent(), &hero->transform());
    // The arrow has left the hero's hierarchy but still measures from it.
    EXPECT_EQ(controller->PlayerTargetArrow->transform().parent(), nullptr);
    EXPECT_NE(hero->transform().Find("ResourcesStack"), nullptr);
    // Searched for through the children, as the steps sit below the hero and not on its root.
    auto* steps = hero->GetComponentInChildren<ParticleSteps>();
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->footSets.size(), 2u);
    EXPECT_NE(steps->footSets[0].foorTransform, nullptr);
    EXPECT_NE(steps->footSets[1].foorTransform, nullptr);
    EXPECT_EQ(steps->footSets[1].Foot, Foot::Right);
}

TEST_F(HeroTemplateTest, LandsWithOnePuffPerFootThenPuffsStepByStepWhileRunning) {
    std::vector<Vec3> puffs;
    subs.Add(ParticleController::PlayParticleAction,
             [&](Vec3 p, ParticleType) { puffs.push_back(p); });
    // Starting one unit up puts both feet in the air, which arms them; landing then gives one puff
    // each, 2 in all.
    hero->transform().SetPosition(Vec3(0.f, 1.f, 0.f));
    controller->PrepareToLevel();
    Step(60);
    EXPECT_NEAR(hero->transform().position().y, 0.f, 0.01f);
    EXPECT_EQ(puffs.size(), 2u);

    // Running lifts the feet in turn: every step lands with one puff, left and right by turns,
    // and is heard once (not once more by the distance walked).
    int footsteps = 0;
    // Subscribed only after the landing, so the sounds of that are not counted; other sound types
    // add 0.
    subs.Add(SoundManager::PlaySomeSoundAt,
             [&](SoundType type, Vec3) { footsteps += type == SoundType::Footstep ? 1 : 0; });
    // Drops the two landing puffs, so that only steps of the run are compared.
    puffs.clear();
    // Stick to the right means world +x, because of the way the camera faces.
    joystick->SetInput(Vec2(1.f, 0.f));
    Step(4 * 60);
    // Four seconds of running must cover more than three seconds' worth of base speed, which
    // leaves some room for getting under way.
    EXPECT_GT(hero->transform().position().x, 3.f * controller->baseSpeed);
    // Over 4 s the bounds allow 2 to 10 steps a second; a puff in each frame would give 240.
    ASSERT_GE(puffs.size(), 8u);
    EXPECT_LE(puffs.size(), 40u);  // one a step, not one a frame
    int leftOfPath = 0;
    for (size_t i = 0; i < puffs.size(); ++i) {
        // The run goes along +x, so the hero's left is +z. Its final z can stand for the whole
        // path only because the path is straight.
        const bool left = puffs[i].z > hero->transform().position().z;
        leftOfPath += left ? 1 : 0;
        // The first puff has none before it to compare with; either foot may begin.
        if (i > 0) {
            const bool before = puffs[i - 1].z > hero->transform().position().z;
            EXPECT_NE(left, before) << "puff " << i;
        }
    }
    // With strict turns an odd count such as 9 has 4 or 5 on the left, against 9 / 2 = 4, hence
    // the tolerance of 1.
    EXPECT_NEAR(leftOfPath, static_cast<int>(puffs.size()) / 2, 1);
    // (One step counted by distance may come before the first foot is seen to land.)
    EXPECT_GE(footsteps, static_cast<int>(puffs.size()));
    EXPECT_LE(footsteps, static_cast<int>(puffs.size()) + 1);

    // Standing, the feet settle and stay down.
    joystick->Release();
    // A foot still in the air at release may land and puff during this second; the count is taken
    // only afterwards and must then hold for two more.
    Step(60);
    const size_t settled = puffs.size();
    Step(120);
    EXPECT_EQ(puffs.size(), settled);
}

}  // namespace
