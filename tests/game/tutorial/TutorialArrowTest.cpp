/*
 * Tests an arrow that follows the hero and points at the current tutorial step, together with a
 * marker that hovers over that step. SetUp wires hero, arrow, marker and one step by hand and then
 * announces the level start; after that a test moves the hero or changes a flag and steps the
 * scene. The chosen step changes as soon as one is completed, while places and visibility are read
 * after frames have run. Movement is spread over frames, so checks of a settled place come after
 * many of them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialTargetArrow.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using engine::Vec3;

// The hero, the arrow with its visual, the marker with its body, and one step at (0, 0, 10).
class ArrowTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The batch stays open until every reference is set and Construct has run, so the objects
        // are wired by the time it ends.
        scene->BeginBatch();
        hero = scene->CreateGameObject("Hero")->AddComponent<PlayerController>();
        hero->IsMove = true;
        hero->CurrencyWorld = WorldType::Hub;
        engine::GameObject* markerObject = scene->CreateGameObject("Marker");
        marker = markerObject->AddComponent<TutorialTargetArrow>();
        marker->bodyContainer =
            &scene->CreateGameObject("Body", &markerObject->transform())->transform();
        engine::GameObject* arrowObject = scene->CreateGameObject("Arrow");
        // Starts 21 units behind the place it should take beside a hero at the origin, so being
        // there later proves that it moved.
        arrowObject->transform().SetLocalPosition(Vec3(0.f, 1.f, -20.f));
        arrow = arrowObject->AddComponent<TutorialArrow>();
        arrow->offsetPosition = Vec3(0.f, 1.f, 1.f);
        arrow->arrowTransform =
            &scene->CreateGameObject("Visual", &arrowObject->transform())->transform();
        arrow->tutorialTargetArrow = marker;
        arrow->Construct(hero, controller);
        scene->EndBatch();
        // The step is complete and pointable before the level start is announced below, and the
        // tests find it already chosen by the arrow.
        step = Add("Step", 1, 1, [](TutorialTarget& t) {
            t.CanCompleted = true;
            t.UseAdditionalArrow = true;
            t.AdditionalArrowOffset = Vec3(0.f, 3.f, 0.f);
        });
        step->transform().SetPosition(Vec3(0.f, 0.f, 10.f));
        GameManager::LevelStartAction.Invoke();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // Moves the hero at once; the arrow and the marker are checked only after the next Step.
    void PlaceHero(Vec3 p) { hero->transform().SetPosition(p); }
    bool VisualShown() const { return arrow->arrowTransform->gameObject().activeSelf(); }
    bool MarkerShown() const { return marker->bodyContainer->gameObject().activeSelf(); }
    Vec3 MarkerAt() const { return marker->transform().position(); }

    PlayerController* hero = nullptr;
    TutorialArrow* arrow = nullptr;
    TutorialTargetArrow* marker = nullptr;
    TutorialTarget* step = nullptr;
};

TEST_F(ArrowTest, FollowsTheHeroAndTurnsTowardsTheCurrentStep) {
    EXPECT_EQ(arrow->TutorialTarget, step);
    // The arrow has no parent, so it has to follow the hero by its own updates and does not
    // inherit the hero's movement.
    EXPECT_EQ(arrow->transform().parent(), nullptr);
    PlaceHero(Vec3(5.f, 0.f, 0.f));
    Step(60);
    EXPECT_EQ(arrow->targetTransform, &step->transform());
    // The hero's place (5, 0, 0) plus the offset (0, 1, 1) gives (5, 1, 1).
    EXPECT_LT(glm::distance(arrow->transform().position(), Vec3(5.f, 1.f, 1.f)), 0.01f);
    Vec3 toTarget = glm::normalize(Vec3(0.f, 0.f, 10.f) - arrow->transform().position());
    // A dot product of unit vectors above 0.999 means the arrow is less than about 2.6 degrees off
    // its target.
    EXPECT_GT(glm::dot(arrow->transform().forward(), toTarget), 0.999f);
    EXPECT_TRUE(VisualShown());
}

TEST_F(ArrowTest, HidesAndStaysPutOutsideTheHubWithoutControlOrWithoutAPointableStep) {
    struct Case {
        const char* name;
        bool isMove;
        WorldType world;
        bool canCompleted;
    };
    // Each case breaks exactly one of the three conditions, so a failure names the condition that
    // was ignored.
    for (const Case& c : {Case{"battle world", true, WorldType::World_01, true},
                          Case{"no control", false, WorldType::Hub, true},
                          Case{"step not pointable", true, WorldType::Hub, false}}) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case changed. The two assertions after the 30 frames then make
        // sure that arrow and marker were showing before the case hides them.
        hero->IsMove = true;
        hero->CurrencyWorld = WorldType::Hub;
        step->CanCompleted = true;
        PlaceHero(Vec3(5.f, 0.f, 0.f));
        Step(30);
        ASSERT_TRUE(VisualShown());
        ASSERT_TRUE(MarkerShown());

        hero->IsMove = c.isMove;
        hero->CurrencyWorld = c.world;
        step->CanCompleted = c.canCompleted;
        Vec3 before = arrow->transform().position();
        // The hero moves away after the arrow's place was noted, so an arrow that still followed
        // would leave it. The comparison at the end is exact and allows no drift.
        PlaceHero(Vec3(-5.f, 0.f, -5.f));
        Step(10);
        EXPECT_FALSE(VisualShown());
        EXPECT_FALSE(MarkerShown());
        EXPECT_EQ(arrow->targetTransform, nullptr);
        EXPECT_EQ(arrow->transform().position(), before);
    }
}

TEST_F(ArrowTest, TheMarkerSitsAtItsOffsetAndGlidesTwoUnitsUpWhenTheHeroIsNear) {
    // The step's place (0, 0, 10) plus its marker offset (0, 3, 0).
    const Vec3 rest(0.f, 3.f, 10.f);
    PlaceHero(Vec3(0.f, 0.f, 7.f));  // exactly 3 away: not near yet
    Step(30);
    EXPECT_TRUE(MarkerShown());
    EXPECT_LT(glm::distance(MarkerAt(), rest), 1e-4f);

    PlaceHero(Vec3(0.f, 0.f, 8.f));
    Step();
    // One frame moves the lift a sixth of the way (1/60 s x 10).
    EXPECT_NEAR(MarkerAt().y, 3.f + 2.f / 6.f, 1e-3f);
    // Each frame leaves five sixths of the remaining way, so after 120 more frames nothing
    // measurable is left of the 2 units.
    Step(120);
    EXPECT_NEAR(MarkerAt().y, 5.f, 1e-3f);

    // At 10 units away the hero is no longer near, and the marker glides back down to its offset.
    PlaceHero(Vec3(0.f, 0.f, 0.f));
    Step(120);
    EXPECT_NEAR(MarkerAt().y, 3.f, 1e-3f);

    step->SetUseAdditionalArrow(false);
    Step();
    EXPECT_FALSE(MarkerShown());
}

TEST_F(ArrowTest, TheVisualShowsOnlyBeyondTheShowDistance) {
    PlaceHero(Vec3(0.f, 0.f, 5.f));  // the arrow sits 5 units from the step
    Step(60);
    EXPECT_TRUE(VisualShown());
    // The hero's y of -1 cancels the height in the arrow's offset, which puts the arrow level with
    // the step and only 0.5 away from it.
    PlaceHero(Vec3(0.f, -1.f, 8.5f));  // the arrow sits at (0, 0, 9.5)
    Step(60);
    EXPECT_LT(arrow->distanceToTarget, 2.f);
    EXPECT_FALSE(VisualShown());
    // The arrow now settles at (0, 1, 3), about 7 units from the step, so a hidden visual has to
    // come back.
    PlaceHero(Vec3(0.f, 0.f, 2.f));
    Step(60);
    EXPECT_TRUE(VisualShown());
}

TEST_F(ArrowTest, ACompletionReselectsTheStepAndAnnouncesTheChange) {
    // Added after the level start, while the first step is still current, so the arrow has to
    // choose again to reach it.
    TutorialTarget* next = Add("Next", 2, 2, [](TutorialTarget& t) { t.CanCompleted = true; });
    next->transform().SetPosition(Vec3(8.f, 0.f, 0.f));
    int changes = 0;
    // Declared after the counter, so the subscription is destroyed before the variable its
    // callback writes to.
    auto sub = TutorialController::TutorialTargetChangedAction.Subscribe([&] { ++changes; });
    // No frame runs between this call and the checks below, so the new choice has to be made
    // during the completion itself.
    step->SetCompleted(true);
    EXPECT_EQ(arrow->TutorialTarget, next);
    EXPECT_EQ(changes, 1);
    Step(60);
    EXPECT_EQ(arrow->targetTransform, &next->transform());
    EXPECT_FALSE(MarkerShown());  // the next step does not use the marker

    next->SetCompleted(true);
    EXPECT_EQ(arrow->TutorialTarget, nullptr);
    EXPECT_EQ(changes, 2);  // announced even without a step
    // With no step left, one frame is enough to hide the visual.
    Step();
    EXPECT_FALSE(VisualShown());
}

}  // namespace
}  // namespace tutorial_test
