/*
 * Gives combat tests a small world whose time they move by hand. SetUp resets the statics, makes
 * the scene current, attaches physics and builds the shared services around one save. A test then
 * adds fighters with MakeFighter, changes the save through OpenSlot or Mutants, and advances with
 * Step or StepSeconds. The scene owns the objects, so the raw pointers kept here are valid only
 * until TearDown. A derived fixture calls the base SetUp first and the base TearDown last.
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
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "game/combat/Bot.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/MobRagdoll.h"
#include "game/combat/Persons.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/Installer.h"
#include "game/hero/AnimationController.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerStorage.h"

namespace combat_test {

using engine::GameObject;
using engine::Vec3;

// A scene stepped at 1/60 s with physics, the Persons registry, a save, the materials of the
// three kinds and a training zone of three slots (all closed until OpenSlot).
class CombatTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("combat");
        engine::Scene::SetCurrent(scene.get());
        engine::PhysicsWorld::Attach(*scene);
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        persons = scene->CreateGameObject("Persons")->AddComponent<Persons>();
        Installer::installs.emplace_back(persons);

        materials = scene->CreateGameObject("Materials")->AddComponent<MaterialsStorage>();
        for (const char* kind : {"Angel", "Storm", "Wolverine"}) {
            MutantMaterialsPreset preset;
            TryParse(kind, preset.MutantType);
            preset.mutantMaterials = {{MaterialType::Red, "Red"}, {MaterialType::Dead, "Dead"}};
            // Four level materials, such as Angel/Level1 to Angel/Level4, are the minimum the
            // content check accepts for a kind.
            for (int level = 1; level <= 4; ++level)
                preset.levelMaterials.push_back(std::string(kind) + "/Level" +
                                                std::to_string(level));
            materials->MutantsMaterials.presets.push_back(preset);
        }
        Installer::installs.emplace_back(materials);

        zone = scene->CreateGameObject("TrainingZone")->AddComponent<TrainingZone>();
        zone->playerStorageSO = &playerStorage;
        // Slot i holds the room part with Index i, and OpenSlot(i) unlocks the part of that number
        // in the save. The number is the link between them, so the two must stay equal.
        for (int i = 0; i < 3; ++i) {
            GameObject* go = scene->CreateGameObject("Slot" + std::to_string(i));
            auto* part = go->AddComponent<RoomPart>();
            part->playerStorageSO = &playerStorage;
            part->Index = i;
            auto* slot = go->AddComponent<TrainingSlot>();
            slot->ParentRoomPart = part;
            zone->slots.push_back(slot);
        }
        Installer::installs.emplace_back(zone);
    }
    void TearDown() override {
        // The scene goes first, while the current-scene pointer and the statics are still there
        // for whatever its objects do on destruction.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    void OpenSlot(int index) {
        playerStorage.ConcretePlayerData()
            ->Rooms.GetRoomData(RoomType::Training)
            .GetRoomPart(index)
            .SetPartState(RoomState::Unlocked);
    }
    MutantsData& Mutants() { return playerStorage.ConcretePlayerData()->MutantsData; }

    // The parts every fighter has: a kinematic body collider (registered by InitPerson), health,
    // an animator, a ragdoll and an attack detector of `detectorRadius`.
    template <typename T>
    T* MakeFighter(const std::string& name, TeamType team, Vec3 at, float detectorRadius = 3.f) {
        // The parts are created and linked in one batch, closed only after the last pointer is
        // set. InitPerson is not called here: a test that needs a registered fighter calls it
        // itself.
        scene->BeginBatch();
        GameObject* go = scene->CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* bot = go->AddComponent<T>();
        bot->team = team;
        // With this body radius and the default detector radius of 3, another fighter touches the
        // detector once the centres are nearer than 3.5.
        bot->mainCollider = go->AddComponent<engine::SphereCollider>(0.5f);
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        bot->heroStats = go->AddComponent<HeroStats>();
        bot->heroStats->canPlayHit = false;
        GameObject* body = scene->CreateGameObject("Body", &go->transform());
        auto* animator = body->AddComponent<engine::Animator>();
        bot->AnimationController = body->AddComponent<AnimationController>();
        bot->AnimationController->Animator = animator;
        GameObject* ragdollObject = scene->CreateGameObject("Ragdoll", &go->transform());
        auto* ragdollBody = ragdollObject->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so it does not fall away from its fighter as the scene is
        // stepped.
        ragdollBody->isKinematic = true;
        ragdollBody->useGravity = false;
        bot->mobRagdoll = ragdollObject->AddComponent<MobRagdoll>();
        bot->mobRagdoll->mainRigidbody = ragdollBody;
        bot->mobRagdoll->rigidbodies = {ragdollBody};
        bot->EnemiesDetector = MakeDetector(go, "AttackDetector", detectorRadius);
        scene->EndBatch();
        return bot;
    }
    EnemiesDetector* MakeDetector(GameObject* owner, const std::string& name, float radius) {
        // As a child of its owner the sphere moves along with it; a test can still shift it alone
        // through localPosition.
        GameObject* d = scene->CreateGameObject(name, &owner->transform());
        auto* detector = d->AddComponent<EnemiesDetector>();
        detector->sphereCollider = d->AddComponent<engine::SphereCollider>(radius, true);
        return detector;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // The cast cuts off the fraction, so 0.5 is added to round to the nearest frame: 0.95 s gives
    // 57.5 and so 57 frames. Without it a product just under a whole number would lose a frame.
    // Meant for zero or more seconds.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
    static Vec3 Pos(const Bot* bot) { return bot->transform().position(); }

    engine::LogCapture log;
    // Declared before the scene and so destroyed after it: the zone and the room parts hold its
    // address.
    PlayerStorage playerStorage;
    std::unique_ptr<engine::Scene> scene;
    Persons* persons = nullptr;
    MaterialsStorage* materials = nullptr;
    TrainingZone* zone = nullptr;
};

}  // namespace combat_test
