/*
 * Follows one prop through being thrown, hidden, regrown and lifted, and checks that lifting it in
 * mid-regrowth cuts short neither the regrowth nor the shake. Both tweens run on the body, while
 * the throw shrinks the prop's own transform, so the two scales are checked apart. The test
 * depends on landing inside the short regrowth, which the helper reaches by stepping a fixed time
 * after the throw.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Props.h"

namespace {

using engine::Vec3;

// One prop ("Crate" with its "Body") in a scene stepped at 1/60 s of game time.
class PropsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("props");
        engine::Scene::SetCurrent(scene.get());
        scene->BeginBatch();
        engine::GameObject* crate = scene->CreateGameObject("Crate");
        crate->transform().SetPosition(Vec3(2.f, 0.f, 3.f));
        body = &scene->CreateGameObject("Body", &crate->transform())->transform();
        prop = crate->AddComponent<Props>();
        prop->bodyContainer = body;
        scene->EndBatch();
        Step(1);
    }
    void TearDown() override {
        // The scene goes first, so its objects end while the current scene and the statics are
        // still set.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 0.35 s gives 21 frames.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Throws the prop away and waits until it starts regrowing at its place.
    void ThrowAndWaitForRegrowth() {
        // The prop does not restore itself on arrival; the callback has to ask for it.
        prop->MoveTo(Vec3(10.f, 0.f, 10.f), [this] { prop->BeginRestore(); });
        StepSeconds(0.3f + 0.05f);
        ASSERT_FALSE(body->gameObject().activeSelf()) << "thrown props are hidden";
        // About 3.35 s after the throw the body is only some 0.05 s into its 0.2 s regrowth.
        StepSeconds(3.f);
        ASSERT_TRUE(prop->CanUse);
        ASSERT_TRUE(body->gameObject().activeSelf());
        ASSERT_LT(body->localScale().x, 1.f) << "the body should still be regrowing";
    }

    std::unique_ptr<engine::Scene> scene;
    Props* prop = nullptr;
    engine::Transform* body = nullptr;
};

TEST_F(PropsTest, LiftedWhileRegrowingItStillReachesFullSizeAndShakes) {
    ThrowAndWaitForRegrowth();

    // Collected again early in the 0.2 s regrowth.
    prop->Up(Vec3(2.f, 2.f, 3.f), 0.5f, nullptr);
    StepSeconds(0.1f);
    EXPECT_TRUE(engine::Tweens::IsTweening(body)) << "the shake runs while lifted";
    // 0.3 s after the lift the regrowth is over but the 0.5 s lift is not, so a tween still on the
    // body must be the shake.
    StepSeconds(0.2f);

    EXPECT_TRUE(body->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(body->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(body->localScale().y, 1.f);
    EXPECT_FLOAT_EQ(body->localScale().z, 1.f);
    EXPECT_FLOAT_EQ(prop->transform().localScale().x, 1.f) << "the throw's shrink is undone";
    EXPECT_TRUE(engine::Tweens::IsTweening(body)) << "the shake outlives the regrowth";

    // Thrown again: the shake ends with the hide, and the next regrowth completes as well.
    prop->MoveTo(Vec3(10.f, 0.f, 10.f), [this] { prop->BeginRestore(); });
    StepSeconds(0.35f);
    EXPECT_FALSE(engine::Tweens::IsTweening(body));
    // The 3.85 s since the throw cover the flight, the wait and the whole regrowth, about 3.5 s
    // together.
    StepSeconds(3.5f);
    EXPECT_TRUE(body->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(body->localScale().x, 1.f);
    EXPECT_TRUE(prop->CanUse);
}

}  // namespace
