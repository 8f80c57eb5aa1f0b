/*
 * Follows pooled resource tokens frame by frame from the request to their arrival at a target. A
 * test invokes one of the static actions of ResourcePoolController, finds the token that became
 * busy and steps the scene while it goes through the Arc, Physics and Homing phases. Each waiting
 * loop is bounded by a frame count, so a stuck token fails an expectation and does not hang the
 * run.
 */
#include <vector>

#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

class FlightTest : public ResourcesTest {
protected:
    // The token that a request just took: the busy one of the type last in use.
    ResourceMover* Flying(ResourceType type) {
        // The whole list is walked and the last match wins, in pool order and not in order of
        // request. The result is clear only while one token of the type is busy; with none it is
        // null.
        ResourceMover* found = nullptr;
        for (ResourceMover* m : tokenPool->ResourceMovers()) {
            if (m->IsBusy && m->ResourceType == type)
                found = m;
        }
        return found;
    }
    // Height is left out because a token may still be above or below the point it is compared
    // with.
    float Horizontal(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0.f, a.z - b.z)); }
};

TEST_F(FlightTest, StraightFlightAimsWhereTheHeroWasThenHomesOntoIt) {
    PlaceHero(Vec3(6.f, 0.f, 0.f));
    Step();
    int arrived = 0;
    ResourcePoolController::PlayResourceMoveAction.Invoke(
        Vec3(0.f, 0.5f, 0.f), &hero->transform(), ResourceType::DNA, [&] { ++arrived; }, false);
    ResourceMover* token = Flying(ResourceType::DNA);
    ASSERT_NE(token, nullptr);
    // The aim is the hero's position at the moment of the request.
    EXPECT_EQ(token->toPos, Vec3(6.f, 0.f, 0.f));
    // The hero walks away; the arc still ends where it was.
    PlaceHero(Vec3(6.f, 0.f, 5.f));
    int frames = 0;
    while (token->CurrentPhase() == PickUpMover::Phase::Arc && frames < 600) {
        Step();
        ++frames;
    }
    ASSERT_EQ(token->CurrentPhase(), PickUpMover::Phase::Physics);
    // The hero now stands 5 units away along z, so a landing near the old spot shows that the arc
    // did not follow it.
    EXPECT_LE(Horizontal(token->transform().position(), Vec3(6.f, 0.f, 0.f)), 0.35f + 0.15f);
    // 6 units at 8 units/s along the arc, give or take the climb.
    EXPECT_GE(frames, 40);
    // The end of the arc is not the arrival: the callback waits until homing is done.
    EXPECT_EQ(arrived, 0);

    int homing = 0;
    while (token->IsBusy && homing < 600) {
        Step();
        ++homing;
    }
    EXPECT_FALSE(token->IsBusy);
    EXPECT_FALSE(token->gameObject().activeSelf());
    EXPECT_EQ(arrived, 1);
    EXPECT_LT(glm::length(token->transform().position() - hero->transform().position()),
              0.1f + 1e-3f);
}

TEST_F(FlightTest, JumpFlightLandsNearTheStartDropsAndWaitsBeforeHoming) {
    PlaceHero(Vec3(10.f, 0.f, 10.f));
    Step();
    const Vec3 start(0.f, 1.f, 0.f);
    // Each round runs its token to the end before the next request, so Flying has one busy Money
    // token to find.
    for (int round = 0; round < 5; ++round) {
        ResourcePoolController::PlayResourceMoveWithJumpAction.Invoke(
            start, &hero->transform(), ResourceType::Money, nullptr, false, 1.f);
        ResourceMover* token = Flying(ResourceType::Money);
        ASSERT_NE(token, nullptr);
        EXPECT_LE(Horizontal(token->toPos, start), 4.f + 1e-4f);
        EXPECT_FLOAT_EQ(token->toPos.y, start.y);

        // One counter serves all three loops: the first two share 600 frames and the last may run
        // on to 1200 in total.
        int guard = 0;
        while (token->CurrentPhase() == PickUpMover::Phase::Arc && guard++ < 600)
            Step();
        ASSERT_EQ(token->CurrentPhase(), PickUpMover::Phase::Physics);
        EXPECT_LE(Horizontal(token->transform().position(), token->toPos), 0.35f + 0.15f);
        // During this phase the physics step moves the token, which needs a body that is not
        // kinematic and a collider that is on. Homing reverses both.
        EXPECT_FALSE(token->mainRigidbody->isKinematic);
        EXPECT_TRUE(token->mainCollider->enabled());

        const double dropped = Now();
        while (token->CurrentPhase() == PickUpMover::Phase::Physics && guard++ < 600)
            Step();
        ASSERT_EQ(token->CurrentPhase(), PickUpMover::Phase::Homing);
        // The requested wait is 1 second. Phases are only seen between frames, so one and a half
        // frames of difference are allowed.
        EXPECT_NEAR(Now() - dropped, 1.0, 1.5 / 60.0);
        EXPECT_TRUE(token->mainRigidbody->isKinematic);
        EXPECT_FALSE(token->mainCollider->enabled());

        while (token->IsBusy && guard++ < 1200)
            Step();
        EXPECT_FALSE(token->IsBusy);
    }
}

TEST_F(FlightTest, ZeroDelayHandsOverForExactlyOneFrame) {
    PlaceHero(Vec3(5.f, 0.f, 0.f));
    Step();
    ResourcePoolController::PlayResourceMoveWithJumpAction.Invoke(
        Vec3(0.f, 1.f, 0.f), &hero->transform(), ResourceType::DNA, nullptr, false, 0.f);
    ResourceMover* token = Flying(ResourceType::DNA);
    int guard = 0;
    while (token->CurrentPhase() == PickUpMover::Phase::Arc && guard++ < 600)
        Step();
    // The loop stopped on the frame that entered Physics, so this single step has to bring Homing.
    Step();
    EXPECT_EQ(token->CurrentPhase(), PickUpMover::Phase::Homing);
}

TEST_F(FlightTest, ShrinkingTokenRunsItsCallbackOnArrivalAndVanishesLater) {
    PlaceHero(Vec3(3.f, 0.f, 0.f));
    Step();
    // A negative time means that the callback has not run yet.
    double arrivedAt = -1.0;
    ResourcePoolController::PlayResourceMoveAction.Invoke(
        Vec3(0.f, 0.5f, 0.f), &hero->transform(), ResourceType::Money, [&] { arrivedAt = Now(); },
        true);
    ResourceMover* token = Flying(ResourceType::Money);
    int guard = 0;
    while (arrivedAt < 0.0 && guard++ < 600)
        Step();
    ASSERT_GT(arrivedAt, 0.0);
    EXPECT_TRUE(token->IsBusy) << "still shrinking";
    EXPECT_TRUE(token->gameObject().activeSelf());
    // 21 frames after arrival the token is smaller but still busy. Four more frames, 25 in all,
    // must see it returned and inactive.
    StepSeconds(0.35f);
    EXPECT_TRUE(token->IsBusy);
    EXPECT_LT(token->transform().localScale().x, 0.3f);
    StepSeconds(0.07f);
    EXPECT_FALSE(token->IsBusy);
    EXPECT_FALSE(token->gameObject().activeSelf());
}

TEST_F(FlightTest, DroppedTokenPuffsSmokeWhereItLands) {
    std::vector<Vec3> puffs;
    ParticleController::PlayParticleAction.Subscribe([&](Vec3 at, ParticleType type) {
        // The action carries other particle types too, so only the smoke is collected.
        if (type == ParticleType::SmokePuff)
            puffs.push_back(at);
    });
    PlaceHero(Vec3(20.f, 0.f, 0.f));
    Step();
    ResourcePoolController::PlayResourceMoveWithJumpAction.Invoke(
        Vec3(0.f, 1.5f, 0.f), &hero->transform(), ResourceType::DNA, nullptr, false, 2.f);
    StepSeconds(2.5f);
    ASSERT_FALSE(puffs.empty());
    // The floor's top is at y = 0, so the first puff comes where the token touches it and not at
    // the height it was thrown from.
    EXPECT_NEAR(puffs.front().y, 0.f, 1e-3f);
    EXPECT_LE(glm::length(Vec3(puffs.front().x, 0.f, puffs.front().z)), 6.f);
}

TEST_F(FlightTest, TokenWhoseTargetVanishesStaysWhereItIsAndStaysBusy) {
    GameObject* target = scene->CreateGameObject("Target");
    target->transform().SetPosition(Vec3(2.f, 0.f, 0.f));
    ResourcePoolController::PlayResourceMoveAction.Invoke(
        Vec3(0.f, 0.5f, 0.f), &target->transform(), ResourceType::DNA, nullptr, false);
    ResourceMover* token = Flying(ResourceType::DNA);
    int guard = 0;
    while (token->CurrentPhase() != PickUpMover::Phase::Homing && guard++ < 600)
        Step();
    scene->Destroy(target);
    // Lets the destruction take effect before the resting position is recorded.
    Step();
    const Vec3 where = token->transform().position();
    StepSeconds(1.f);
    EXPECT_TRUE(token->IsBusy);
    EXPECT_EQ(token->transform().position(), where);
}

}  // namespace
}  // namespace resources_test
