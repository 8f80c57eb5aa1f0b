#include <string>

#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

using HitPoints::HitPointController;
using HitPoints::HitPointObject;

class HitPointTest : public ResourcesTest {
protected:
    static constexpr engine::Color kRed{1.f, 0.f, 0.f, 1.f};
};

TEST_F(HitPointTest, NumbersShowTheirSignAndZeroShowsNothing) {
    struct Case {
        int count;
        const char* shown;  // null: nothing shown
    };
    for (Case c : {Case{0, nullptr}, Case{7, "+7"}, Case{-7, "-7"}, Case{1234, "+1234"}}) {
        const int before = ShowingLabels();
        HitPointController::PlayHitPointAction.Invoke(Vec3(1.f, 2.f, 3.f), c.count, kRed, "heart",
                                                      1.f);
        if (!c.shown) {
            EXPECT_EQ(ShowingLabels(), before) << c.count;
            continue;
        }
        ASSERT_EQ(ShowingLabels(), before + 1) << c.count;
        HitPointObject* label = LastShownLabel();
        EXPECT_EQ(label->TextMesh()->text, c.shown);
        EXPECT_EQ(label->TextMesh()->color, kRed);
        EXPECT_EQ(label->iconHit->sprite, "heart");
        EXPECT_TRUE(label->iconHit->enabled());
        EXPECT_TRUE(label->gameObject().activeSelf());
        EXPECT_NEAR(glm::length(label->transform().position() - Vec3(1.f, 2.f, 3.f)), 0.f, 1e-4f);
    }
}

TEST_F(HitPointTest, TextWithoutIconHidesTheIconAndScalesTheContent) {
    HitPointController::PlayHitPointStringAction.Invoke(Vec3(0.f, 3.f, 0.f), "ATTACK!!!", kRed, "",
                                                        2.f);
    ASSERT_EQ(ShowingLabels(), 1);
    HitPointObject* label = LastShownLabel();
    EXPECT_EQ(label->TextMesh()->text, "ATTACK!!!");
    EXPECT_FALSE(label->iconHit->enabled());
    EXPECT_EQ(label->ContentContainer->localScale, Vec3(2.f));
    // Turned to the rendering camera.
    const Vec3 toCamera = glm::normalize(camera->transform().position() - Vec3(0.f, 3.f, 0.f));
    EXPECT_NEAR(glm::dot(label->transform().forward(), toCamera), 1.f, 1e-3f);

    HitPointController::PlayHitPointStringAction.Invoke(Vec3(0.f), "", kRed, "", 1.f);
    EXPECT_EQ(ShowingLabels(), 2) << "an empty text is shown too";
}

TEST_F(HitPointTest, LabelsShowForTwoPointFourSecondsAndThePoolGrows) {
    ASSERT_EQ(hitPoints->HitPointObjects().size(), 15u);
    for (auto* label : hitPoints->HitPointObjects())
        EXPECT_FALSE(label->gameObject().activeSelf());
    for (int i = 0; i < 20; ++i) {
        HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), i + 1, kRed, "", 1.f);
        Step();
    }
    EXPECT_EQ(hitPoints->HitPointObjects().size(), 20u) << "five new labels";
    EXPECT_EQ(ShowingLabels(), 20);

    // The first label was shown 20 frames ago; it frees 2.4 s after it was shown.
    StepSeconds(2.4f - 20.f / 60.f - 2.f / 60.f);
    EXPECT_TRUE(hitPoints->HitPointObjects()[0]->IsBusy());
    StepSeconds(3.f / 60.f);
    EXPECT_FALSE(hitPoints->HitPointObjects()[0]->IsBusy());
    EXPECT_FALSE(hitPoints->HitPointObjects()[0]->gameObject().activeSelf());
    StepSeconds(0.5f);
    EXPECT_EQ(ShowingLabels(), 0);

    for (int i = 0; i < 20; ++i) {
        HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), 1, kRed, "", 1.f);
    }
    EXPECT_EQ(hitPoints->HitPointObjects().size(), 20u) << "free labels are reused";
}

TEST_F(HitPointTest, DisabledControllerShowsNothing) {
    hitPoints->SetEnabled(false);
    EXPECT_FALSE(HitPointController::PlayHitPointAction.HasListeners());
    EXPECT_FALSE(HitPointController::PlayHitPointStringAction.HasListeners());
}

}  // namespace
}  // namespace resources_test
