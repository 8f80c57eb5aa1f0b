/*
 * Checks how the controller picks the current step, when a completion reaches the player record,
 * and what a restart brings back. A step is saved as completed only once the step whose priority
 * equals its checkpoint number is done, and finishing that step also completes the ones naming it.
 * Restarts are played by building a new scene over the same record, adding the steps again and
 * loading. Steps are written as (priority, checkpoint) pairs, with a third value of false for a
 * step that is not necessary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/frame/GameManager.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using ControllerTest = TutorialTest;

TEST_F(ControllerTest, StepsSharingACheckpointAreSavedOnlyOnceItIsDone) {
    auto steps = AddAll({{1, 3}, {2, 3}, {3, 3}});
    steps[0]->SetCompleted(true);
    steps[1]->SetCompleted(true);
    EXPECT_TRUE(steps[0]->IsCompleted);
    EXPECT_FALSE(SavedCompleted(1));
    EXPECT_FALSE(SavedCompleted(2));
    // The helper for saved completion gives false for a missing record too, so the record's
    // presence needs its own check.
    ASSERT_NE(SavedStep(1), nullptr);  // the record exists, saying false
    EXPECT_EQ(CurrentPriority(), 3);

    steps[2]->SetCompleted(true);
    EXPECT_TRUE(SavedCompleted(1));
    EXPECT_TRUE(SavedCompleted(2));
    EXPECT_TRUE(SavedCompleted(3));
    EXPECT_EQ(controller->GetTutorialTarget(), nullptr);
    EXPECT_TRUE(controller->IsTutorialCompleted());
}

TEST_F(ControllerTest, CompletingTheCheckpointCompletesTheStepsNamingItThroughChains) {
    // 1 names 2, 2 names 3: completing 3 cascades to 2 and from there to 1.
    auto steps = AddAll({{1, 2}, {2, 3}, {3, 3}, {4, 4}});
    int raised = 0;
    auto sub = TutorialController::TutorialTargetCompletedAction.Subscribe([&] { ++raised; });
    // Step 4 names itself and nothing links it to 3, so the cascade must pass it by and leave it
    // as the current step.
    steps[2]->SetCompleted(true);
    EXPECT_TRUE(steps[0]->IsCompleted);
    EXPECT_TRUE(steps[1]->IsCompleted);
    EXPECT_FALSE(steps[3]->IsCompleted);
    EXPECT_TRUE(SavedCompleted(1));
    EXPECT_TRUE(SavedCompleted(2));
    // Once for the step and once for each step the cascade completed.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(CurrentPriority(), 4);
}

TEST_F(ControllerTest, ARestartRestoresStepsByTheirCheckpoint) {
    AddAll({{1, 3}, {2, 3}, {3, 3}});
    controller->GetTutorialTarget(1)->SetCompleted(true);
    controller->GetTutorialTarget(2)->SetCompleted(true);

    // The new scene has a new controller with an empty list, so the steps must be added again
    // before the level start loads their statuses.
    NewScene();
    auto steps = AddAll({{1, 3}, {2, 3}, {3, 3}});
    GameManager::LevelStartAction.Invoke();  // the controller loads the saved statuses
    EXPECT_FALSE(steps[0]->IsCompleted);
    EXPECT_FALSE(steps[1]->IsCompleted);
    EXPECT_EQ(CurrentPriority(), 1);

    // After the checkpoint was done, a restart restores all three.
    steps[2]->SetCompleted(true);
    NewScene();
    // The old pointers went away with the previous scene, so the vector has to be refilled before
    // it is read.
    steps = AddAll({{1, 3}, {2, 3}, {3, 3}});
    GameManager::LevelStartAction.Invoke();
    for (TutorialTarget* s : steps)
        EXPECT_TRUE(s->IsCompleted) << s->Priority;
    EXPECT_EQ(controller->GetTutorialTarget(), nullptr);
}

TEST_F(ControllerTest, ARestoredCheckpointCompletesStepsNamingItWhateverTheirPlaceInTheList) {
    // Written straight to the record before any step exists, as if left over from an earlier run.
    Saved().SetCompletedStatus(3, true);
    // The step naming 3 comes first in the list and is saved as not completed.
    TutorialTarget* early = Add("Early", 1, 3);
    TutorialTarget* checkpoint = Add("Checkpoint", 3, 3);
    // Restoring each step from its own record alone would leave the early one open. The finished
    // checkpoint must overrule that record and correct it as well.
    controller->Load();
    EXPECT_TRUE(checkpoint->IsCompleted);
    EXPECT_TRUE(early->IsCompleted);
    EXPECT_TRUE(SavedCompleted(1));
}

TEST_F(ControllerTest, StepsThatAreNeverSavedAreRedoneAfterEveryStart) {
    struct Case {
        const char* name;
        int checkpoint;
    };
    // -1: never saved; 9: names no step, so the save is skipped as well.
    for (const Case& c : {Case{"minus one", -1}, Case{"missing checkpoint", 9}}) {
        SCOPED_TRACE(c.name);
        // Both cases use priority 1, so a fresh record keeps the first case's saved status out of
        // the second.
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        NewScene();
        TutorialTarget* step =
            Add("Step", 1, c.checkpoint, [](TutorialTarget& t) { t.IsCompleted = true; });
        controller->Load();
        EXPECT_FALSE(step->IsCompleted);  // the scene's value does not survive the start
        step->SetCompleted(true);
        EXPECT_FALSE(SavedCompleted(1));

        // The completion was real during the run but never reached the record, so the second start
        // has nothing to restore.
        NewScene();
        step = Add("Step", 1, c.checkpoint);
        controller->Load();
        EXPECT_FALSE(step->IsCompleted);
    }
}

TEST_F(ControllerTest, ARestoredFalseStatusClearsAStepCompletedEarlierInTheRun) {
    TutorialTarget* step = Add("Step", 1, 1);
    step->SetCompleted(true);
    ASSERT_TRUE(SavedCompleted(1));
    // Changes only the record, so it now disagrees with the step in the scene. The load has to let
    // the record win, even when that clears a completion.
    Saved().SetCompletedStatus(1, false);
    controller->Load();
    EXPECT_FALSE(step->IsCompleted);
    EXPECT_EQ(CurrentPriority(), 1);
}

TEST_F(ControllerTest, TheCurrentStepFollowsPriorityAndListOrderForEqualPriorities) {
    TutorialTarget* late = Add("Late", 5, 5);
    TutorialTarget* firstOfTwo = Add("FirstOfTwo", 2, 2);
    TutorialTarget* secondOfTwo = Add("SecondOfTwo", 2, 2);
    // The steps were added in the order 5, 2, 2, so list order alone would give the late one.
    EXPECT_EQ(controller->GetTutorialTarget(), firstOfTwo);
    // The list itself is now sorted, stably.
    EXPECT_EQ(controller->tutorialTargets,
              (std::vector<TutorialTarget*>{firstOfTwo, secondOfTwo, late}));
    EXPECT_EQ(controller->GetTutorialTarget(2), firstOfTwo);
    // Both steps have priority 2 and name checkpoint 2, yet completing the first must leave the
    // second open, as the next check shows.
    firstOfTwo->SetCompleted(true);
    EXPECT_EQ(controller->GetTutorialTarget(), secondOfTwo);
    secondOfTwo->SetCompleted(true);
    EXPECT_EQ(controller->GetTutorialTarget(), late);
    EXPECT_EQ(controller->GetTutorialTarget(7), nullptr);
}

TEST_F(ControllerTest, OnlyNecessaryStepsCountForCompletion) {
    EXPECT_TRUE(controller->IsTutorialCompleted());  // an empty list
    auto steps = AddAll({{1, 1, false}, {2, 2}});
    EXPECT_FALSE(controller->IsTutorialCompleted());
    steps[1]->SetCompleted(true);
    EXPECT_TRUE(controller->IsTutorialCompleted());
    // The unnecessary step can still be current.
    EXPECT_EQ(controller->GetTutorialTarget(), steps[0]);
}

TEST_F(ControllerTest, AddTargetAppendsOnceAndSorts) {
    TutorialTarget* b = Add("B", 4, 4);
    TutorialTarget* a = Add("A", 1, 1);
    // The step is already in the list, which the fixture filled directly as b, a. The call must
    // not add it twice but still has to put the list in order.
    controller->AddTarget(b);
    EXPECT_EQ(controller->tutorialTargets, (std::vector<TutorialTarget*>{a, b}));
    EXPECT_EQ(controller->GetParentTutorialTargets(4), std::vector<TutorialTarget*>{b});
}

TEST_F(ControllerTest, TheCurrentTargetPositionIsTheCurrentStepsPlace) {
    // A recognisable value, so the test can tell that a failed call leaves the output untouched.
    engine::Vec3 where(7.f);
    EXPECT_FALSE(controller->CurrentTargetPosition(where));
    EXPECT_EQ(where, engine::Vec3(7.f));
    TutorialTarget* step = Add("Step", 1, 1);
    step->transform().SetPosition(engine::Vec3(-3.f, 0.f, 2.f));
    ASSERT_TRUE(controller->CurrentTargetPosition(where));
    EXPECT_EQ(where, engine::Vec3(-3.f, 0.f, 2.f));
}

TEST_F(ControllerTest, ACheckpointCycleMadeInCodeStopsWithAnErrorInsteadOfRecursingForever) {
    // Completing 1 completes 2, which names it, and 2 leads back to 1. Steps added in code do not
    // pass the content loader, which refuses such loops, so the controller has to stop by itself.
    auto steps = AddAll({{1, 2}, {2, 1}});
    // Created before the completion so that the error logged during it is caught.
    engine::LogCapture capture;
    steps[0]->SetCompleted(true);
    EXPECT_TRUE(steps[1]->IsCompleted);
    EXPECT_FALSE(capture.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace tutorial_test
