/*
 * Gives room tests a scene, a player record and helpers that build objects and parts by hand.
 * SetUp makes the scene current before a test creates anything in it, and nothing moves until a
 * test steps it. Time is read from the engine's clock, so Now and StepSeconds agree with what the
 * scene has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

namespace rooms_test {

using engine::GameObject;
using engine::Vec3;

// A fresh scene stepped at 1/60 s with a player record.
class RoomSceneTest : public ::testing::Test {
protected:
    // The float is the step handed to the scene; the double beside it is for tolerances in time
    // checks.
    static constexpr float kDt = 1.f / 60.f;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("rooms");
        engine::Scene::SetCurrent(scene.get());
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
    }
    void TearDown() override {
        // The scene goes first, while it is still the current one and the statics are intact, so
        // that its objects can still reach both as they are destroyed.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    PlayerData& Record() { return *playerStorage.ConcretePlayerData(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    void StepSeconds(double seconds) {
        double end = engine::Clock::time + seconds;
        // Runs whole steps until the time is reached: 0.25 s takes 15, 0.11 s takes 7. The small
        // margin keeps rounding in the clock from adding one more step.
        while (engine::Clock::time + 1e-9 < end)
            Step();
    }
    double Now() const { return engine::Clock::time; }

    GameObject* Make(const std::string& name, GameObject* parent, Vec3 local = Vec3(0.f)) {
        GameObject* go = scene->CreateGameObject(name, parent ? &parent->transform() : nullptr);
        // The position is relative to the parent; without a parent it is the world position.
        go->transform().SetLocalPosition(local);
        return go;
    }
    // A part under `parent` with `pieces` pieces spread along x.
    RoomPart* MakePart(GameObject* parent, int index, int pieces) {
        GameObject* go = Make("Part" + std::to_string(index), parent);
        auto* part = go->AddComponent<RoomPart>();
        part->playerStorageSO = &playerStorage;
        part->Index = index;
        for (int i = 0; i < pieces; ++i) {
            GameObject* piece =
                Make("Piece" + std::to_string(i), go, Vec3(static_cast<float>(i), 0.5f, 1.f));
            part->bodyParts.push_back(&piece->transform());
        }
        return part;
    }

    PlayerStorage playerStorage;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace rooms_test
