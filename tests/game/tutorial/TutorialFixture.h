#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialTarget.h"

namespace tutorial_test {

// A scene holding one tutorial controller and the steps added to it, with a player record
// that outlives the scene (so that a "restart" builds a new scene over the same record).
class TutorialTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    struct StepSpec {
        int priority;
        int checkpoint;
        bool necessary = true;
    };

    void SetUp() override {
        engine::Statics::ResetAll();
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        NewScene();
    }
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    // Drops the scene (its components and subscriptions) and starts an empty one.
    void NewScene() {
        scene.reset();
        scene = std::make_unique<engine::Scene>("tutorial");
        engine::Scene::SetCurrent(scene.get());
        controller = scene->CreateGameObject("Tutorial")->AddComponent<TutorialController>();
    }

    // A step of kind T, configured before its hooks run, added to the controller's list.
    template <typename T = TutorialTarget, typename Configure>
    T* Add(const std::string& name, int priority, int checkpoint, Configure&& configure) {
        scene->BeginBatch();
        engine::GameObject* go = scene->CreateGameObject(name);
        T* step = go->AddComponent<T>();
        step->playerStorageSO = &playerStorage;
        step->Priority = priority;
        step->CompleteTargetPriority = checkpoint;
        step->Construct(controller);
        configure(*step);
        controller->tutorialTargets.push_back(step);
        scene->EndBatch();
        return step;
    }
    template <typename T = TutorialTarget>
    T* Add(const std::string& name, int priority, int checkpoint) {
        return Add<T>(name, priority, checkpoint, [](T&) {});
    }
    std::vector<TutorialTarget*> AddAll(const std::vector<StepSpec>& specs) {
        std::vector<TutorialTarget*> out;
        for (const StepSpec& s : specs) {
            out.push_back(Add("Step" + std::to_string(s.priority), s.priority, s.checkpoint,
                              [&](TutorialTarget& t) { t.Necessary = s.necessary; }));
        }
        return out;
    }

    PlayerTutorial& Saved() { return playerStorage.ConcretePlayerData()->PlayerTutorial; }
    // The saved status of a step number, without creating a record for it.
    const PlayerTutorialStep* SavedStep(int index) {
        for (const auto& s : Saved().playerTutorialSteps) {
            if (s->StepIndex == index)
                return s.get();
        }
        return nullptr;
    }
    bool SavedCompleted(int index) {
        const PlayerTutorialStep* s = SavedStep(index);
        return s && s->Completed;
    }
    int CurrentPriority() {
        TutorialTarget* t = controller->GetTutorialTarget();
        return t ? t->Priority : -999;
    }

    PlayerStorage playerStorage;
    std::unique_ptr<engine::Scene> scene;
    TutorialController* controller = nullptr;
};

}  // namespace tutorial_test
