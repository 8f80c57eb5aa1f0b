/*
 * Builds a small playable world in code for tests of the hero's parts. SetUp links the balance and
 * player storages first, then creates the floor, camera, joystick and hub, and lets BuildHero
 * assemble the hero and hand these to its controller. Tests then act directly on the component
 * pointers kept in the fixture and advance time with Step, so results that need frames appear only
 * after stepping. The pointers are good only while the scene lives, which is until TearDown resets
 * it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MobRagdoll.h"
#include "game/frame/GameStorage.h"
#include "game/frame/GameStorageLoader.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroToolSet.h"
#include "game/hero/HeroTools.h"
#include "game/hero/ParticleSteps.h"
#include "game/hero/PlayerController.h"
#include "game/hero/PlayerTargetArrow.h"
#include "game/hub/Hub.h"
#include "game/presentation/CineCameraController.h"
#include "game/progress/PlayerStorage.h"

namespace hero_test {

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// A fresh scene stepped at 1/60 s: a floor whose top is y = 0, a camera looking down at the
// origin from behind (its right is world +x), a joystick, the hub's spawn point, and the hero
// built the way its template builds it.
class HeroTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        // Statics are cleared before the first object exists; a reset further down could wipe what
        // this test has already set up.
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("hero");
        engine::Scene::SetCurrent(scene.get());
        engine::PhysicsWorld::Attach(*scene);
        GameStorageLoader::LoadFile(std::string(HELIX_CONTENT_DIR) + "/balance.json", gameStorage);
        // The two storages refer to each other by address: the player storage points at the game
        // storage, and the balance points back a few lines below. Both are fixture members, so the
        // addresses hold for the whole test.
        playerStorage.gameStorageSO = &gameStorage;
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;

        GameObject* floor = scene->CreateGameObject("Floor");
        floor->tag = "Ground";
        // The box is 1 high, so centred at y = -0.5 it spans -1 to 0.
        floor->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        floor->AddComponent<engine::BoxCollider>(Vec3(200.f, 1.f, 200.f));

        GameObject* cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject->transform().SetPosition(Vec3(0.f, 10.f, -10.f));
        // From 10 up and 10 back, a pitch of 45 degrees meets the floor at the origin.
        cameraObject->transform().SetEulerAngles(Vec3(45.f, 0.f, 0.f));
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraController =
            scene->CreateGameObject("CameraController")->AddComponent<CineCameraController>();
        cameraController->SetCurrencyCamera(camera);

        joystick = scene->CreateGameObject("Joystick")->AddComponent<engine::Joystick>();

        GameObject* hubObject = scene->CreateGameObject("Hub");
        hub = hubObject->AddComponent<Hub>();
        GameObject* spawn = scene->CreateGameObject("HeroSpawnPoint", &hubObject->transform());
        // Far from the origin and turned half round, so a hero moved here differs from an unmoved
        // one in both place and heading.
        spawn->transform().SetPosition(Vec3(-20.f, 0.f, 30.f));
        spawn->transform().SetEulerAngles(Vec3(0.f, 180.f, 0.f));
        hub->HeroSpawnPoint = &spawn->transform();

        BuildHero();
    }

    void TearDown() override {
        // The scene goes first, while it is still current and the statics are still in place, so
        // components being destroyed can still reach both.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    void BuildHero() {
        // Components get their references only after they are added, some of them much further
        // down, so the whole hero is put together inside one batch that closes once every field is
        // filled.
        scene->BeginBatch();
        hero = scene->CreateGameObject("Hero");
        hero->tag = "Player";
        engine::Transform* root = &hero->transform();
        mover = hero->AddComponent<engine::CharacterMover>();
        mover->center = Vec3(0.f, 1.f, 0.f);
        // With radius 0.8 around y = 1 the sphere spans 0.2 to 1.8 and stays clear of the floor.
        auto* pickUpTrigger = hero->AddComponent<engine::SphereCollider>(0.8f, true);
        pickUpTrigger->center = Vec3(0.f, 1.f, 0.f);
        stats = hero->AddComponent<HeroStats>();
        stats->IsPlayer = true;
        controller = hero->AddComponent<PlayerController>();

        GameObject* body = scene->CreateGameObject("Body", root);
        animator = body->AddComponent<engine::Animator>();
        animation = body->AddComponent<AnimationController>();
        animation->Animator = animator;
        // Each animation type maps to the value its variant parameter blends to: choosing IdleNet
        // draws the parameter to 1, Default back to 0.
        animation->animationSetValues = {{AnimationType::Default, 0.f},
                                         {AnimationType::IdleNet, 1.f}};
        // Only the bare hand has an entry; a test that uses another tool must add one, since
        // punching with a tool that has none fires nothing.
        animation->toolAnimations = {
            {ToolType::Hand, AnimationType::Default, AnimationType::Default, "punch"}};
        tools = body->AddComponent<HeroTools>();
        GameObject* book = scene->CreateGameObject("Xbook", &body->transform());
        book->SetActive(false);
        auto* bookSet = book->AddComponent<HeroToolSet>();
        bookSet->HeroToolType = ToolType::Xbook;
        tools->toolSets = {bookSet};
        heroBody = body->AddComponent<HeroBody>();
        heroBody->AnimationController = animation;
        heroBody->HeroTools = tools;

        GameObject* ragdollObject = scene->CreateGameObject("Ragdoll", root);
        ragdollObject->transform().SetLocalPosition(Vec3(0.f, 1.f, 0.f));
        ragdollObject->AddComponent<engine::CapsuleCollider>(0.3f, 1.2f);
        ragdollBody = ragdollObject->AddComponent<engine::Rigidbody>();
        // Kinematic from the start, so physics does not pull the body away from the hero it hangs
        // under.
        ragdollBody->isKinematic = true;
        ragdoll = ragdollObject->AddComponent<MobRagdoll>();
        ragdoll->mainRigidbody = ragdollBody;
        ragdoll->rigidbodies = {ragdollBody};

        GameObject* detectorObject = scene->CreateGameObject("EnemiesDetector", root);
        auto* detectorSphere = detectorObject->AddComponent<engine::SphereCollider>(5.f, true);
        detector = detectorObject->AddComponent<EnemiesDetector>();
        detector->sphereCollider = detectorSphere;

        GameObject* arrowObject = scene->CreateGameObject("TargetArrow", root);
        GameObject* arrowBody = scene->CreateGameObject("ArrowBody", &arrowObject->transform());
        arrow = arrowObject->AddComponent<PlayerTargetArrow>();
        arrow->bodyTransfrom = &arrowBody->transform();

        controller->gameStorageSO = &gameStorage;
        controller->playerStorageSO = &playerStorage;
        controller->characterController = mover;
        controller->bodyContainer = &body->transform();
        controller->HeroBody = heroBody;
        // The mover serves twice: it moves the hero and is also its main collider.
        controller->mainCollider = mover;
        controller->EnemiesDetector = detector;
        controller->mobRagdoll = ragdoll;
        controller->PlayerTargetArrow = arrow;
        controller->heroStats = stats;
        scene->EndBatch();
        // Called only after the batch has closed, when the controller has all its references.
        controller->Construct(joystick, cameraController, hub);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // Adding 0.5 before the cut rounds to the nearest frame: 0.49 s is 29.4 frames, 29.9 after
    // adding, and so 29. Without it a product just under a whole number would lose a frame.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    void SetSpeedLevel(int level) {
        playerStorage.ConcretePlayerData()->PlayerPropertiesValues.UpgradeProperty(
            PropertyType::Speed, level);
    }
    // The Speed curve of the balance at a level.
    float SpeedAt(int level) const {
        return gameStorage.gameParameters.Balance.GetPropertySet(PropertyType::Speed)
            ->GetValueByLevel(level);
    }
    // Prepared for play and standing on the floor.
    void PrepareAndLand() {
        // Half a second of frames follows the preparation, to let the hero come to rest before a
        // test measures anything.
        controller->PrepareToLevel();
        Step(30);
    }
    Vec3 HeroPosition() const { return hero->transform().position(); }
    Vec3 Flat(Vec3 v) const { return Vec3(v.x, 0.f, v.z); }

    // Members are destroyed in reverse order, so the capture, declared first, outlives the
    // storages and the scene.
    engine::LogCapture log;
    GameStorage gameStorage;
    PlayerStorage playerStorage;
    std::unique_ptr<engine::Scene> scene;
    engine::Camera* camera = nullptr;
    CineCameraController* cameraController = nullptr;
    engine::Joystick* joystick = nullptr;
    Hub* hub = nullptr;
    GameObject* hero = nullptr;
    engine::CharacterMover* mover = nullptr;
    HeroStats* stats = nullptr;
    PlayerController* controller = nullptr;
    engine::Animator* animator = nullptr;
    AnimationController* animation = nullptr;
    HeroTools* tools = nullptr;
    HeroBody* heroBody = nullptr;
    engine::Rigidbody* ragdollBody = nullptr;
    MobRagdoll* ragdoll = nullptr;
    EnemiesDetector* detector = nullptr;
    PlayerTargetArrow* arrow = nullptr;
};

}  // namespace hero_test
