/*
 * Builds the small world in which the resource tests run and gives them helpers to step it and to
 * count what happened. SetUp makes the scene current and attaches physics, then registers the
 * templates named by the catalogue, and only then builds the hero and the pools that use them.
 * Tests drive everything through Step and read the results from the pools, the labels and the
 * player record. The scene owns the objects; the fixture keeps plain pointers that are good until
 * TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/math/Curve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"
#include "game/combat/HitPointObject.h"
#include "game/frame/Installer.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/CineCameraController.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/ParticleObject.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/PickUpResource.h"
#include "game/resources/PickUpsPoolController.h"
#include "game/resources/ResourceBody.h"
#include "game/resources/ResourceMover.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesBodyPool.h"
#include "game/resources/ResourcesStack.h"
#include "game/resources/ResourcesStorage.h"

namespace resources_test {

using engine::GameObject;
using engine::Vec3;

// A fresh scene stepped at 1/60 s: a floor (top at y = 0) tagged Ground, the catalogue with
// code-built token, body and pick-up templates, the hero with its collected-resource stack,
// the three resource pools, the floating-number controller and a camera.
class ResourcesTest : public ::testing::Test {
protected:
    // StepSeconds converts with a factor of 60, so the two have to change together.
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("resources");
        engine::Scene::SetCurrent(scene.get());
        engine::PhysicsWorld::Attach(*scene);
        // The record is set directly, so no settings store is needed. Credited dereferences it
        // without a check.
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());

        // After the icon, each row names the templates for the token, the body and the pick-up.
        // The names must match those registered in RegisterTemplates.
        catalogue.Resources.resources = {
            {ResourceType::Money, "icon_money", "MoneyToken", "MoneyBody", "MoneyPickUp"},
            {ResourceType::DNA, "icon_dna", "DNAToken", "DNABody", "DNAPickUp"}};
        RegisterTemplates();

        GameObject* floor = scene->CreateGameObject("Floor");
        floor->tag = "Ground";
        // The box is 1 unit high and centred at -0.5, which puts its top at 0.
        floor->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        floor->AddComponent<engine::BoxCollider>(Vec3(400.f, 1.f, 400.f));

        GameObject* cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject->transform().SetPosition(Vec3(0.f, 10.f, -10.f));
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraController =
            scene->CreateGameObject("CameraController")->AddComponent<CineCameraController>();
        cameraController->SetCurrencyCamera(camera);

        BuildHero();
        BuildServices();
    }

    void TearDown() override {
        // The scene is destroyed while it is still the current one and the statics are still in
        // place, so components go before what they may refer to. From here on the fixture's
        // pointers to scene objects dangle.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    void RegisterTemplates() {
        // Returns a factory for one resource type. The type is captured by value because the scene
        // keeps the factory after this function has returned.
        auto token = [](ResourceType type) {
            return [type](engine::Scene& s, engine::Transform* parent) {
                GameObject* go = s.CreateGameObject(
                    type == ResourceType::Money ? "MoneyToken" : "DNAToken", parent);
                // The shrinking test in the flight tests compares the token's scale with this 0.3,
                // so a change here has to be made there too.
                go->transform().SetLocalScale(Vec3(0.3f));
                auto* collider = go->AddComponent<engine::SphereCollider>(0.5f);
                auto* body = go->AddComponent<engine::Rigidbody>();
                auto* mover = go->AddComponent<ResourceMover>();
                mover->ResourceType = type;
                mover->mainCollider = collider;
                mover->mainRigidbody = body;
                // Rises evenly from 0 to 1 at the halfway point and falls back to 0: at 0.25 and
                // at 0.75 it gives 0.5.
                mover->resourceMoveCurve =
                    engine::Curve::Linear({{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}});
                return go;
            };
        };
        scene->RegisterTemplate("MoneyToken", token(ResourceType::Money));
        scene->RegisterTemplate("DNAToken", token(ResourceType::DNA));
        auto body = [](ResourceType type) {
            return [type](engine::Scene& s, engine::Transform* parent) {
                GameObject* go = s.CreateGameObject("Body", parent);
                go->AddComponent<ResourceBody>()->ResourceType = type;
                return go;
            };
        };
        scene->RegisterTemplate("MoneyBody", body(ResourceType::Money));
        scene->RegisterTemplate("DNABody", body(ResourceType::DNA));
        auto pickUp = [](ResourceType type) {
            return [type](engine::Scene& s, engine::Transform* parent) {
                GameObject* go = s.CreateGameObject("PickUp", parent);
                go->tag = "PickUp";
                // A trigger, like the sphere on the hero, so the two detect an overlap without
                // blocking each other.
                go->AddComponent<engine::SphereCollider>(0.8f, true);
                auto* p = go->AddComponent<PickUpResource>();
                p->ResourceType = type;
                p->RewardedCount = 5;
                return go;
            };
        };
        scene->RegisterTemplate("MoneyPickUp", pickUp(ResourceType::Money));
        scene->RegisterTemplate("DNAPickUp", pickUp(ResourceType::DNA));
        scene->RegisterTemplate("HitPointLabel", [](engine::Scene& s, engine::Transform* parent) {
            GameObject* go = s.CreateGameObject("HitPoint", parent);
            auto* label = go->AddComponent<HitPoints::HitPointObject>();
            GameObject* content = s.CreateGameObject("Content", &go->transform());
            // Text and icon are both children of Content, so moving or scaling that one transform
            // carries the two along.
            label->ContentContainer = &content->transform();
            // Sized as the game's labels are: a 48-unit font and a 100-unit icon square, scaled
            // to a world canvas of metres.
            GameObject* text = s.CreateGameObject("Text", &content->transform());
            // 48 units at 0.01 make text about 0.48 m high, and the icon's 100 units at 0.004 make
            // a square of 0.4 m.
            text->transform().SetLocalScale(Vec3(0.01f));
            label->textMesh = text->AddComponent<engine::Text>();
            label->textMesh->fontSize = 48.f;
            GameObject* icon = s.CreateGameObject("Icon", &content->transform());
            icon->transform().SetLocalPosition(Vec3(-0.45f, 0.f, 0.f));
            icon->transform().SetLocalScale(Vec3(0.004f));
            label->iconHit = icon->AddComponent<engine::Image>();
            return go;
        });
    }

    void BuildHero() {
        // The components refer to each other, so they are all added and their fields filled in
        // before the batch is closed.
        scene->BeginBatch();
        hero = scene->CreateGameObject("Hero");
        hero->tag = "Player";
        mover = hero->AddComponent<engine::CharacterMover>();
        // The hero's origin is at its feet; the mover and the trigger are both centred 1 unit
        // above it.
        mover->center = Vec3(0.f, 1.f, 0.f);
        auto* trigger = hero->AddComponent<engine::SphereCollider>(0.8f, true);
        trigger->center = Vec3(0.f, 1.f, 0.f);
        controller = hero->AddComponent<PlayerController>();
        stack = hero->AddComponent<ResourcesStack>();
        stack->playerStorageSO = &playerStorage;
        stack->resourcesStorageSO = &catalogue;
        controller->playerStorageSO = &playerStorage;
        controller->ResourcesStack = stack;
        controller->characterController = mover;
        scene->EndBatch();
        // Comes after the batch, when the controller and the stack both have their fields set.
        stack->Construct(controller);
        // Pick-ups made by the pool look the hero up in the service registry.
        Installer::installs.emplace_back(controller);
    }

    void BuildServices() {
        // As with the hero, the catalogue and the label template are assigned before the batch
        // ends.
        scene->BeginBatch();
        GameObject* pools = scene->CreateGameObject("Pools");
        tokenPool = scene->CreateGameObject("ResourcePool", &pools->transform())
                        ->AddComponent<ResourcePoolController>();
        tokenPool->resourcesStorageSO = &catalogue;
        pickUpPool = scene->CreateGameObject("PickUpPool", &pools->transform())
                         ->AddComponent<PickUpsPoolController>();
        pickUpPool->resourcesStorageSO = &catalogue;
        bodyPool = scene->CreateGameObject("BodyPool", &pools->transform())
                       ->AddComponent<ResourcesBodyPool>();
        bodyPool->resourcesStorageSO = &catalogue;
        hitPoints =
            scene->CreateGameObject("HitPoints")->AddComponent<HitPoints::HitPointController>();
        hitPoints->hitPointTemplate = "HitPointLabel";
        scene->EndBatch();
        // Needs the camera controller, which SetUp has already created and given its camera.
        hitPoints->Construct(cameraController);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.35 s gives 21 frames, and 0.07 s,
    // which is 4.2 frames, gives 4.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
    double Now() const { return engine::Clock::time; }

    int Credited(ResourceType type) const {
        return playerStorage.ConcretePlayerData()->Inventory.GetResourceCount(type);
    }
    // Tokens of the pool in flight.
    int BusyTokens(ResourceType type) const {
        int n = 0;
        for (ResourceMover* m : tokenPool->ResourceMovers()) {
            n += (m->IsBusy && m->ResourceType == type) ? 1 : 0;
        }
        return n;
    }
    // Labels stay in the controller's list when they are idle, so only the busy ones are counted.
    int ShowingLabels() const {
        int n = 0;
        for (auto* label : hitPoints->HitPointObjects())
            n += label->IsBusy() ? 1 : 0;
        return n;
    }
    HitPoints::HitPointObject* LastShownLabel() const {
        // Takes the last busy label in list order, which is the latest one shown only as long as
        // labels are used in that order. With none busy the result is null.
        HitPoints::HitPointObject* last = nullptr;
        for (auto* label : hitPoints->HitPointObjects()) {
            if (label->IsBusy())
                last = label;
        }
        return last;
    }
    // Sets the transform at once without stepping the scene; the tests call Step themselves when
    // the new position has to be taken in.
    GameObject* PlaceHero(Vec3 position) {
        hero->transform().SetPosition(position);
        return hero;
    }

    // As the first member it exists before SetUp runs, so messages logged while the scene is being
    // built are captured as well.
    engine::LogCapture log;
    PlayerStorage playerStorage;
    ResourcesStorage catalogue;
    // Declared after the player storage and the catalogue, to which scene components hold
    // pointers, so it would also be destroyed before them.
    std::unique_ptr<engine::Scene> scene;
    // This pointer and those below refer to objects owned by the scene and must not be deleted.
    // They are null until SetUp fills them.
    engine::Camera* camera = nullptr;
    CineCameraController* cameraController = nullptr;
    GameObject* hero = nullptr;
    engine::CharacterMover* mover = nullptr;
    PlayerController* controller = nullptr;
    ResourcesStack* stack = nullptr;
    ResourcePoolController* tokenPool = nullptr;
    PickUpsPoolController* pickUpPool = nullptr;
    ResourcesBodyPool* bodyPool = nullptr;
    HitPoints::HitPointController* hitPoints = nullptr;
};

}  // namespace resources_test
