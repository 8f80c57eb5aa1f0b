#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/StrideCycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// A body with two legs hung from the hips, swung and lifted by a cycle that reads the
// animator's speed.
class StrideCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        GameObject* body = scene.CreateGameObject("body");
        animator = body->AddComponent<Animator>();
        cycle = body->AddComponent<StrideCycle>();
        cycle->animator = animator;
        cycle->speedParameter = "Speed";
        cycle->liftHeight = 0.1f;
        cycle->stepsPerSecond = 2.f;
        cycle->swingDegrees = -30.f;
        for (float x : {-0.2f, 0.2f}) {
            GameObject* leg = scene.CreateGameObject("leg", &body->transform());
            leg->transform().SetLocalPosition(Vec3(x, 0.8f, 0.f));
            leg->transform().SetLocalEulerAngles(Vec3(0.f, 10.f, 0.f));
            cycle->limbs.push_back(&leg->transform());
        }
        restRotation = cycle->limbs[0]->localRotation();
    }
    void TearDown() override { Statics::ResetAll(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.Step(1.f / 60.f);
    }
    // The foot's offset ahead (+Z) of the hip: where a leg of length 1 points.
    float Ahead(int leg) const {
        const Transform* limb = cycle->limbs[leg];
        const Quat turn = glm::inverse(restRotation) * limb->localRotation();
        return (turn * Vec3(0.f, -1.f, 0.f)).z;
    }

    Scene scene;
    Animator* animator = nullptr;
    StrideCycle* cycle = nullptr;
    Quat restRotation;
};

// Walking swings the legs in opposition, the lifted one ahead, as far as the speed says;
// standing puts both back in their rest pose.
TEST_F(StrideCycleTest, LegsSwingInOppositionWithTheSpeedAndRestWhenStanding) {
    Step(30);
    EXPECT_EQ(cycle->Phase(), 0.f);
    EXPECT_NEAR(Ahead(0), 0.f, 1e-5f);

    for (float speed : {1.f, 0.5f}) {
        SCOPED_TRACE(speed);
        animator->SetFloat("Speed", speed);
        float furthest = 0.f;
        for (int frame = 0; frame < 120; ++frame) {
            Step(1);
            const float left = Ahead(0), right = Ahead(1);
            EXPECT_NEAR(left, -right, 1e-4f);
            furthest = std::max(furthest, std::abs(left));
            const float leftLift = cycle->limbs[0]->localPosition().y - 0.8f;
            if (leftLift > 0.05f * speed) {
                EXPECT_GT(left, 0.f) << "the lifted leg swings behind";
            }
        }
        EXPECT_NEAR(furthest, std::sin(glm::radians(30.f * speed)), 0.02f);
    }

    animator->SetFloat("Speed", 0.f);
    Step(1);
    for (const Transform* leg : cycle->limbs) {
        EXPECT_NEAR(leg->localPosition().y, 0.8f, 1e-6f);
        EXPECT_NEAR(QuatAngle(leg->localRotation(), restRotation), 0.f, 0.1f);
    }
}

// Without a swing the cycle only lifts, and a limb's own rotation is left alone.
TEST_F(StrideCycleTest, NoSwingKeepsTheLimbsRotation) {
    cycle->swingDegrees = 0.f;
    animator->SetFloat("Speed", 1.f);
    cycle->limbs[1]->SetLocalEulerAngles(Vec3(0.f, 0.f, 25.f));
    const Quat turned = cycle->limbs[1]->localRotation();
    float highest = 0.f;
    for (int frame = 0; frame < 60; ++frame) {
        Step(1);
        highest = std::max(highest, cycle->limbs[1]->localPosition().y - 0.8f);
        EXPECT_NEAR(QuatAngle(cycle->limbs[1]->localRotation(), turned), 0.f, 0.1f);
    }
    EXPECT_NEAR(highest, 0.1f, 0.005f);
}

}  // namespace
