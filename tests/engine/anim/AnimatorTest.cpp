/*
 * Gives one animator twenty named parameters with differing contents, reads them all back, then
 * rebinds and reads them again. All writing ends before reading begins, so a later parameter that
 * overwrote an earlier one would show up.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"

using namespace engine;

// More parameters than the animator keeps inside itself: every one keeps its own value, flag,
// trigger and count, and a rebind clears them all.
TEST(AnimatorTest, ManyParametersKeepTheirValuesAndRebindClearsAll) {
    Statics::ResetAll();
    Scene scene;
    auto* animator = scene.CreateGameObject("body")->AddComponent<Animator>();
    constexpr int kCount = 20;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = std::string("p").append(std::to_string(i));
        // The half keeps every stored float away from 0, so a zero after the rebind cannot be a
        // left-over value: p0 holds 0.5, p5 holds 5.5.
        animator->SetFloat(name, 0.5f + static_cast<float>(i));
        animator->SetBool(name, i % 2 == 0);
        // Gives counts of 0, 1 and 2: p5 is triggered twice, p6 not at all.
        for (int k = 0; k < i % 3; ++k)
            animator->SetTrigger(name);
    }
    for (int i = 0; i < kCount; ++i) {
        const std::string name = std::string("p").append(std::to_string(i));
        EXPECT_EQ(animator->GetFloat(name), 0.5f + static_cast<float>(i)) << name;
        EXPECT_EQ(animator->GetBool(name), i % 2 == 0) << name;
        EXPECT_EQ(animator->TriggerCount(name), i % 3) << name;
        // Looked up by hash, unlike the lines above; both ways must reach the same parameter.
        EXPECT_EQ(animator->GetTrigger(Animator::StringToHash(name)), i % 3 > 0) << name;
    }
    EXPECT_EQ(animator->GetFloat("never set"), 0.f);
    animator->Rebind();
    for (int i = 0; i < kCount; ++i) {
        const std::string name = std::string("p").append(std::to_string(i));
        EXPECT_EQ(animator->GetFloat(name), 0.f) << name;
        EXPECT_FALSE(animator->GetBool(name)) << name;
        EXPECT_EQ(animator->TriggerCount(name), 0) << name;
    }
}
