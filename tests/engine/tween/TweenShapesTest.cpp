/*
 * These tests check the easing curves and the ready-made tweens: jumps, shakes, punches, turns and
 * interface values. The curves are evaluated directly, while the tweens run through the fixture's
 * 1/60 s steps, where their durations are whole numbers of frames and a middle or an end falls on
 * a known frame. Resting values are mostly compared exactly and values on the way with a
 * tolerance. OnUpdate callbacks sample the target during the run to catch extremes that the final
 * value cannot show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class TweenShapesTest : public TweenFixture {};

TEST(EasingTest, EveryEasingRunsFromZeroToOne) {
    // Relies on the easings being numbered from 0 without gaps and on Count coming last; one added
    // before Count is covered without a change here.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.f);  // clamped outside [0, 1]
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.f);
        // Continuous at the ends: no jump right after the start or right before the end.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.f, 0.02f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f - 1e-4f), 1.f, 0.02f);
        float mid = Easing::Evaluate(e, 0.5f);
        // Only finiteness is asked of the middle, since the curves differ there.
        EXPECT_TRUE(std::isfinite(mid));
    }
}

TEST(EasingTest, ShapesAtTheMiddle) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // Worked by hand: InCubic at 0.5 is 0.5^3 = 0.125, and OutCubic mirrors it to 1 - 0.125 =
    // 0.875. InExpo is (2^5 - 1) / (2^10 - 1) = 31 / 1023, an exponential shifted and scaled so
    // that it begins at exactly 0.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::Flash, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuad, 0.5f, 0.5f},       {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InSine, 0.5f, 1.f - std::cos(0.7853982f)},
        {Ease::InExpo, 0.5f, 31.f / 1023.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.value, 1e-5f);
    }
    // Back overshoots past the end before settling; bounce stays within [0, 1].
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.f);
    for (float t = 0.f; t <= 1.f; t += 0.01f) {
        float b = Easing::Evaluate(Ease::InBounce, t);
        // The small slack on both sides allows for float rounding only.
        EXPECT_GE(b, -1e-6f);
        EXPECT_LE(b, 1.f + 1e-6f);
    }
}

TEST_F(TweenShapesTest, JumpHopsAboveTheWayAndLandsExactly) {
    GameObject* go = Object();
    go->transform().SetPosition(Vec3(0.f, 1.f, 0.f));
    const Vec3 end(4.f, 1.f, -2.f);
    Tweens::Jump(go->transform(), end, 2.f, 2, 1.f).SetEase(Ease::Linear);
    // Two hops in 60 frames take 30 each, so the first top is at frame 15. A quarter of the way
    // gives x = 4 / 4 = 1, and the height of 2 on top of the base of 1 gives y = 3.
    Frames(15);  // the top of the first hop
    Vec3 p = go->transform().position();
    EXPECT_NEAR(p.x, 1.f, 1e-4f);
    EXPECT_NEAR(p.y, 3.f, 1e-4f);
    Frames(15);  // between the hops: back on the straight way
    EXPECT_NEAR(go->transform().position().y, 1.f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(go->transform().position().y, 3.f, 1e-3f);
    Frames(15);
    // Exact: no remainder of the hop may be left in y.
    EXPECT_EQ(go->transform().position(), end);
}

TEST_F(TweenShapesTest, JumpInPlaceKeepsTheSpot) {
    GameObject* go = Object();
    const Vec3 spot(2.f, 0.f, 3.f);
    go->transform().SetPosition(spot);
    float highest = 0.f;
    // Start and end are the same point, so the straight way has no length and only the hop is
    // left.
    Tweens::Jump(go->transform(), spot, 1.f, 1, 0.3f).OnUpdate([&] {
        highest = std::max(highest, go->transform().position().y);
    });
    Frames(18);
    // The frames need not hit the very top of the arc, so the highest sample may stay a little
    // below 1.
    EXPECT_GT(highest, 0.9f);
    EXPECT_LE(highest, 1.f + 1e-5f);
    EXPECT_EQ(go->transform().position(), spot);
}

TEST_F(TweenShapesTest, ShakeStaysWithinItsStrengthAndComesBackExactly) {
    GameObject* go = Object();
    const Vec3 start(1.f, 2.f, 3.f);
    go->transform().SetLocalPosition(start);
    // A strength of 0 on x means that the limit below also checks that this axis does not move at
    // all.
    const Vec3 strength(0.f, 0.5f, 2.f);
    bool moved = false;
    Tweens::ShakePosition(go->transform(), 0.6f, strength, 10, 90.f).OnUpdate([&] {
        Vec3 offset = go->transform().localPosition() - start;
        for (int a = 0; a < 3; ++a)
            EXPECT_LE(std::abs(offset[a]), strength[a] + 1e-5f);
        if (glm::length(offset) > 0.05f)
            moved = true;
    });
    Frames(36);
    // Without this a shake that did nothing would pass the limits above.
    EXPECT_TRUE(moved);
    EXPECT_EQ(go->transform().localPosition(), start);
    EXPECT_FALSE(Tweens::IsTweening(&go->transform()));
}

TEST_F(TweenShapesTest, ShakeIsTheSameForTheSameSeed) {
    auto run = [&](uint32_t seed) {
        // The reset comes first because it also resets the random generator and would undo the
        // seed.
        Statics::ResetAll();
        Random::Seed(seed);
        GameObject* go = Object();
        std::vector<Vec3> trace;
        Tweens::ShakeScale(go->transform(), 0.3f, 0.15f, 10, 90.f).OnUpdate([&] {
            trace.push_back(go->transform().localScale());
        });
        // 18 frames are the full 0.3 s, so the tween has ended before `trace`, which its callback
        // refers to, goes out of scope.
        Frames(18);
        EXPECT_EQ(go->transform().localScale(), Vec3(1.f));
        return trace;
    };
    std::vector<Vec3> a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(TweenShapesTest, EndlessRotationShakeKilledWithCompleteRestsAtTheStart) {
    GameObject* go = Object();
    go->transform().SetLocalRotation(QuatFromEuler(Vec3(0.f, 45.f, 0.f)));
    Quat start = go->transform().localRotation();
    Tween shake = Tweens::ShakeRotation(go->transform(), 0.3f, 10.f, 10, 90.f)
                      .SetLoops(-1, LoopType::Incremental);
    // 100 frames are five loops of 18 and 10 frames more, so the kill below comes in the middle of
    // a shake.
    Frames(100);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_GT(QuatAngle(go->transform().localRotation(), start), 1e-3f);
    // An endless tween has no last loop to run to; completing it must still bring back the
    // starting rotation, with nothing piled up from the loops before.
    Tweens::Kill(&go->transform(), true);
    EXPECT_LT(QuatAngle(go->transform().localRotation(), start), 1e-3f);
}

TEST_F(TweenShapesTest, PunchSwingsOutAndBack) {
    GameObject* go = Object();
    float furthest = 0.f;
    Tweens::PunchScale(go->transform(), Vec3(0.2f), 0.3f).SetEase(Ease::Linear).OnUpdate([&] {
        // The scale starts at 1, so this is the offset alone, to be held against the punch of 0.2.
        furthest = std::max(furthest, go->transform().localScale().x - 1.f);
    });
    Frames(18);
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, 0.2f);
    EXPECT_EQ(go->transform().localScale(), Vec3(1.f));
}

TEST_F(TweenShapesTest, RotationTurnsTheShortestWay) {
    GameObject* go = Object();
    go->transform().SetEulerAngles(Vec3(0.f, 10.f, 0.f));
    Tweens::Rotate(go->transform(), Vec3(0.f, 350.f, 0.f), 1.f).SetEase(Ease::Linear);
    Frames(30);
    // Halfway between 10 and -10 degrees is 0, not 180.
    EXPECT_LT(QuatAngle(go->transform().rotation(), QuatIdentity()), 0.01f);
    Frames(30);
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(go->transform().rotation(), QuatFromEuler(Vec3(0.f, 350.f, 0.f)))),
              1.f - 1e-6f);
}

TEST_F(TweenShapesTest, LookAtFollowingOwnMovementFacesThePointAtTheEnd) {
    GameObject* go = Object();
    const Vec3 point(0.f, 0.f, 10.f);
    // The move is made first, so that each step turns from where the move has just put it.
    Tweens::Move(go->transform(), Vec3(10.f, 0.f, 10.f), 0.5f).SetEase(Ease::Linear);
    // With the last argument true the direction is taken from where the object is now. Taken from
    // its starting place at the origin, the turn would end facing +Z instead.
    Tweens::LookAt(go->transform(), point, 0.5f, true).SetEase(Ease::Linear);
    Frames(30);
    // At the end the object stands at (10, 0, 10): facing the point means facing -X.
    EXPECT_LT(glm::length(go->transform().forward() - Vec3(-1.f, 0.f, 0.f)), 1e-3f);
}

TEST_F(TweenShapesTest, LookAtFollowingOwnMovementTurnsFromItsFirstStep) {
    GameObject* go = Object();
    go->transform().SetPosition(Vec3(1.f, 0.f, 1.f));
    GameObject* still = Object("still");
    still->transform().SetPosition(Vec3(1.f, 0.f, 1.f));
    Tweens::LookAt(go->transform(), Vec3(11.f, 0.f, 1.f), 0.5f, true).SetEase(Ease::Linear);
    // A point where the object stands gives no direction: it keeps facing where it faced.
    Tweens::LookAt(still->transform(), Vec3(1.f, 0.f, 1.f), 0.5f, true).SetEase(Ease::Linear);
    Frame();
    // One frame of a 0.5 s turn is 1/30 of the way. The point lies straight along +X, a quarter
    // turn from the start, so the first step turns by about 3 degrees.
    const Quat expected =
        glm::slerp(QuatIdentity(), QuatLookRotation(Vec3(1.f, 0.f, 0.f)), kDt / 0.5f);
    EXPECT_GT(std::abs(glm::dot(go->transform().rotation(), expected)), 1.f - 1e-6f);
    EXPECT_EQ(still->transform().rotation(), QuatIdentity());
}

// A turn aimed again every frame at a moving point, under a turned parent, pushed by moves made
// before and after it, some killed: starting the running turn over gives, frame by frame, exactly
// the rotations that killing it and making a new one gives.
TEST_F(TweenShapesTest, LookAgainTurnsExactlyAsKillingAndMakingANewTurn) {
    GameObject* parent = Object("parent");
    parent->transform().SetPosition(Vec3(3.f, 0.f, -2.f));
    parent->transform().SetEulerAngles(Vec3(0.f, 40.f, 0.f));
    // One of the two objects under the same parent, given the same moves and the same points. They
    // differ only in how a running turn is aimed again.
    struct Side {
        GameObject* go = nullptr;
        Tween turn;
    };
    Side made{scene.CreateGameObject("made", &parent->transform()), {}};
    Side again{scene.CreateGameObject("again", &parent->transform()), {}};
    int restarted = 0;
    for (int f = 0; f < 240; ++f) {
        const float t = static_cast<float>(f) * kDt;
        const Vec3 point(10.f * std::cos(t), 0.f, 10.f * std::sin(1.3f * t));
        for (Side* side : {&made, &again}) {
            Transform& self = side->go->transform();
            if (f % 45 == 10) {  // a knock-back: stops every tween of the object first
                // This ends the turn as well, so the next LookAgain finds an ended handle, returns
                // false and the turn is made anew.
                Tweens::Kill(&self);
                Tweens::Move(self, self.position() + Vec3(0.7f, 0.f, -0.4f), 0.3f)
                    .SetEase(Ease::Flash);
            }
            // The turn depends on where the object stands, so the stepping order shows in the
            // result: a restarted turn has to come after this move, just as a newly made one does.
            if (f % 45 == 30)  // a move made while the turn runs, stepped before the next turn
                Tweens::Move(self, self.position() + Vec3(-0.5f, 0.f, 0.9f), 0.2f);
            if (f % 50 >= 40)
                continue;  // no target for a while: the last turn runs on
            // A kill followed by a new turn is the reference that the restart is measured against.
            if (side == &made) {
                side->turn.Kill();
                side->turn = Tweens::LookAt(self, point, 0.3f, true).SetEase(Ease::Flash);
            } else if (Tweens::LookAgain(side->turn, self, point)) {
                ++restarted;
            } else {
                side->turn = Tweens::LookAt(self, point, 0.3f, true).SetEase(Ease::Flash);
            }
        }
        Frame();
        // Exact equality, and ASSERT rather than EXPECT, so the test stops at the first frame
        // where the two part and prints its number.
        ASSERT_EQ(made.go->transform().rotation(), again.go->transform().rotation()) << f;
        ASSERT_EQ(made.go->transform().position(), again.go->transform().position()) << f;
    }
    // Of the 240 frames, 40 are without a target, and at least seven others need a new turn: the
    // first one and the next aim after each of six knock-backs. That leaves at most 193 restarts.
    // The limit keeps the test from passing when LookAgain merely refuses and both sides make new
    // turns.
    EXPECT_GT(restarted, 150);
}

TEST_F(TweenShapesTest, LookAgainIsANewRunOfTheSameRecord) {
    GameObject* go = Object();
    Tween turn = Tweens::LookAt(go->transform(), Vec3(0.f, 0.f, 10.f), 0.3f, true);
    Frames(3);
    // A copy of the handle from before the restart, to show that LookAgain renews only the handle
    // it is given.
    const Tween old = turn;
    const int pool = TweenManager::PoolSize();
    ASSERT_TRUE(Tweens::LookAgain(turn, go->transform(), Vec3(10.f, 0.f, 0.f)));
    EXPECT_FALSE(old.IsActive());  // like a killed tween's handle
    EXPECT_TRUE(turn.IsActive());
    // Active but not yet stepped, like a tween that has just been made.
    EXPECT_FALSE(turn.IsStarted());
    // The record in the pool is used again, so restarting a turn each frame does not make the pool
    // grow.
    EXPECT_EQ(TweenManager::PoolSize(), pool);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    EXPECT_TRUE(Tweens::IsTweening(&go->transform()));
    // It counts its full length again from the next frame and ends facing the new point.
    const int end = frame + 18;
    // The 3 frames already run do not count: the end comes at frame 21, not 18.
    EXPECT_EQ(FramesUntil([&] { return !turn.IsActive(); }), end);
    EXPECT_LT(glm::length(go->transform().forward() - Vec3(1.f, 0.f, 0.f)), 1e-4f);
    Tweens::Kill(&go->transform());

    // What cannot start over is left as it is.
    Tween move = Tweens::Move(go->transform(), Vec3(1.f), 0.3f);
    // Kept for comparison, since a refused call must not touch the handle passed to it.
    const Tween moveBefore = move;
    EXPECT_FALSE(Tweens::LookAgain(move, go->transform(), Vec3(0.f)));  // not a turn
    EXPECT_EQ(move, moveBefore);
    EXPECT_FALSE(Tweens::LookAgain(turn, go->transform(), Vec3(0.f)));  // ended
    Tween other = Tweens::LookAt(Object("other")->transform(), Vec3(5.f, 0.f, 0.f), 0.3f);
    const Tween otherBefore = other;
    // The turn itself is running, but it belongs to a different transform than the one passed in.
    EXPECT_FALSE(Tweens::LookAgain(other, go->transform(), Vec3(0.f)));  // another's turn
    EXPECT_EQ(other, otherBefore);
    int kills = 0;
    Tween watched =
        Tweens::LookAt(go->transform(), Vec3(5.f, 0.f, 0.f), 0.3f).OnKill([&] { ++kills; });
    EXPECT_FALSE(
        Tweens::LookAgain(watched, go->transform(), Vec3(0.f)));  // a kill would have run OnKill
    EXPECT_TRUE(watched.IsActive());
    EXPECT_EQ(kills, 0);
}

TEST_F(TweenShapesTest, AxisMovesLeaveTheOtherAxesToOthers) {
    GameObject* go = Object();
    Tweens::LocalMoveY(go->transform(), 0.01f, 0.4f);
    Tweens::LocalMoveX(go->transform(), 5.f, 0.2f);
    // Set after the tweens are made but before their first step. Each tween may write only its own
    // axis: z keeps the 7, and the move on y, which runs on for 12 frames after the one on x has
    // ended, must not put an older x back.
    go->transform().SetLocalPosition(Vec3(0.f, 30.f, 7.f));
    Frames(24);
    EXPECT_EQ(go->transform().localPosition(), Vec3(5.f, 0.01f, 7.f));
}

TEST_F(TweenShapesTest, InterfaceTweens) {
    GameObject* go = Object();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    auto* rect = go->AddComponent<RectTransform>();
    auto* slider = go->AddComponent<Slider>();
    auto* label = Object("label")->AddComponent<Text>();
    // The slider's limit has to stand before its tween runs, since that tween heads for 250.
    slider->SetMaxValue(100.f);
    std::vector<float> reported;
    slider->onValueChanged.Subscribe([&](float v) { reported.push_back(v); });
    rect->sizeDelta = Vec2(0.f, 60.f);
    image->fillAmount = 0.f;

    Tweens::Fade(*group, 0.f, 0.5f).SetEase(Ease::Flash);
    Tweens::FillAmount(*image, 1.f, 0.5f).SetEase(Ease::OutBack);  // overshoot stays within 1
    Tweens::SizeDelta(*rect, Vec2(676.f, 60.f), 1.2f);
    Tweens::AnchorPosY(*rect, -50.f, 0.4f);
    Tweens::Color(*label, Color{1.f, 0.f, 0.f, 1.f}, 0.3f);
    Tweens::Value(*slider, 250.f, 0.3f);  // beyond the maximum: the slider clamps
    // Half of the 0.5 s fade; with an easing that runs evenly the alpha is then 0.5.
    Frames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    float fillPeak = 0.f;
    // 57 frames more make 72, the 1.2 s of the longest tween here. The fill is watched in each of
    // them, because an overshoot would be gone again by the end.
    for (int i = 0; i < 57; ++i) {
        Frame();
        fillPeak = std::max(fillPeak, image->fillAmount);
    }
    EXPECT_LE(fillPeak, 1.f);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_EQ(image->fillAmount, 1.f);
    EXPECT_EQ(rect->sizeDelta, Vec2(676.f, 60.f));
    EXPECT_EQ(rect->anchoredPosition, Vec2(0.f, -50.f));
    EXPECT_EQ(label->color, (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(slider->value(), 100.f);
    ASSERT_FALSE(reported.empty());
    // Listeners are told the clamped value, not the 250 the tween asked for.
    EXPECT_EQ(reported.back(), 100.f);
}

TEST_F(TweenShapesTest, InterfaceShakeEndsWithTheRectWhereItStarted) {
    GameObject* go = Object();
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchoredPosition = Vec2(20.f, -30.f);
    float furthest = 0.f;
    // It loops without end, so the 90 frames are three full loops of 30 and only the kill below
    // stops it.
    Tween t = Tweens::ShakeAnchorPos(*rect, 0.5f, 100.f, 5, 90.f)
                  .SetEase(Ease::InBounce)
                  .SetLoops(-1)
                  .OnUpdate([&] {
                      furthest = std::max(furthest,
                                          glm::length(rect->anchoredPosition - Vec2(20.f, -30.f)));
                  });
    Frames(90);
    EXPECT_GT(furthest, 10.f);
    // The strength limits each axis by itself, so the offset as a whole can reach the diagonal,
    // 100 * sqrt(2), about 141.4.
    EXPECT_LE(furthest, 100.f * std::sqrt(2.f) + 1e-3f);
    t.Kill(true);
    EXPECT_EQ(rect->anchoredPosition, Vec2(20.f, -30.f));
}

}  // namespace
