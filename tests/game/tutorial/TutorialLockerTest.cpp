/*
 * Checks that a locker keeps its objects inactive while a necessary step is open, shows them
 * within the completion event itself, and hides them again when a step is cleared. The third step
 * is not necessary and stays open throughout, so it must not hold the objects back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/tutorial/TutorialLocker.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using LockerTest = TutorialTest;

TEST_F(LockerTest, LockedObjectsAppearTheMomentTheLastNecessaryStepCompletes) {
    auto steps = AddAll({{1, 1}, {2, 2}, {3, 3, false}});
    engine::GameObject* a = scene->CreateGameObject("A");
    engine::GameObject* b = scene->CreateGameObject("B");
    scene->BeginBatch();
    auto* locker = scene->CreateGameObject("Locker")->AddComponent<TutorialLocker>();
    // The empty entry in the middle must be skipped without keeping b from being switched.
    locker->gameObjects = {a, nullptr, b};
    locker->Construct(controller);
    scene->EndBatch();

    TutorialController::TutorialTargetChangedAction.Invoke();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    steps[0]->SetCompleted(true);
    EXPECT_FALSE(a->activeSelf());
    // A listener of the completion event that runs after the locker already sees them.
    bool seenActive = false;
    auto sub = TutorialController::TutorialTargetCompletedAction.Subscribe(
        [&] { seenActive = a->activeSelf() && b->activeSelf(); });
    steps[1]->SetCompleted(true);
    EXPECT_TRUE(seenActive);

    steps[1]->SetCompleted(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace tutorial_test
