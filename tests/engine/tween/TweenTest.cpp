#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenTest : public TweenFixture {};

// A float tween through getter and setter on a local value.
struct Value {
    float v = 0.f;
    Tween To(float end, float duration) {
        return Tweens::To([this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};

TEST_F(TweenTest, CompletesInTheFrameItsTimeIsReachedWithTheExactEndValue) {
    struct Case {
        float duration;
        float delay;
        int frame;  // the step in which it completes
    };
    const Case cases[] = {{1.2f, 0.f, 72}, {0.3f, 0.f, 18},  {0.5f, 0.f, 30}, {2.f, 0.f, 120},
                          {0.1f, 0.f, 6},  {0.3f, 0.2f, 30}, {0.4f, 1.f, 84}};
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " delay " +
                     std::to_string(c.delay));
        Statics::ResetAll();
        frame = 0;
        Value value;
        int completedAt = -1;
        float valueAtCompletion = -1.f;
        Tween t = value.To(7.25f, c.duration).SetDelay(c.delay).OnComplete([&] {
            completedAt = frame + 1;  // runs inside the step of frame + 1
            valueAtCompletion = value.v;
        });
        Frames(c.frame - 1);
        EXPECT_TRUE(t.IsActive());
        EXPECT_LT(value.v, 7.25f);
        Frame();
        EXPECT_EQ(completedAt, c.frame);
        EXPECT_EQ(valueAtCompletion, 7.25f);
        EXPECT_EQ(value.v, 7.25f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Value value;
    value.To(10.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_EQ(value.v, 0.f);
    value.v = 5.f;  // changed while the tween waits
    Frames(20);     // the delay ends on frame 30
    EXPECT_NEAR(value.v, 5.f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(value.v, 7.5f, 1e-3f);
}

TEST_F(TweenTest, TweenMadeDuringAStepStartsCountingAtTheNextStep) {
    Value a, b;
    int bDoneAt = -1;
    a.To(1.f, 0.1f).OnComplete([&] { b.To(1.f, 0.1f).OnComplete([&] { bDoneAt = frame + 1; }); });
    Frames(6);  // a completes in step 6 and makes b
    EXPECT_EQ(b.v, 0.f);
    Frames(6);
    EXPECT_EQ(bDoneAt, 12);
    EXPECT_EQ(b.v, 1.f);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextStepEvenWhenTimeIsFrozen) {
    Clock::timeScale = 0.f;
    Value value;
    bool done = false;
    value.To(3.f, 0.f).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(value.v, 0.f);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(value.v, 3.f);
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    Value value;
    value.To(1.f, 1.f);
    Frames(30);
    EXPECT_NEAR(value.v, Easing::Evaluate(Ease::OutQuad, 0.5f), 1e-4f);
    EXPECT_NEAR(value.v, 0.75f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int loops;
        float atLoopEnd;  // value at the end of the first loop (frame 30)
        float midSecond;  // value in the middle of the second loop (frame 45)
        float final;      // value when it completes
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 1.f, 0.5f, 1.f},
        {LoopType::Yoyo, 2, 1.f, 0.5f, 0.f},
        {LoopType::Yoyo, 3, 1.f, 0.5f, 1.f},
        {LoopType::Incremental, 3, 1.f, 1.5f, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Statics::ResetAll();
        frame = 0;
        Value value;
        int steps = 0, completes = 0, completedAt = -1;
        value.To(1.f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] {
                ++completes;
                completedAt = frame + 1;
            });
        Frames(29);
        EXPECT_NEAR(value.v, 29.f / 30.f, 1e-4f);
        Frame();
        // The loop boundary: either the end of loop 1 or the start of loop 2.
        if (c.type == LoopType::Yoyo) {
            EXPECT_NEAR(value.v, c.atLoopEnd, 1e-4f);
        }
        EXPECT_EQ(steps, 1);
        Frames(15);
        EXPECT_NEAR(value.v, c.midSecond, 1e-3f);
        int total = 30 * c.loops;
        Frames(total - frame);
        EXPECT_EQ(completedAt, total);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(value.v, c.final);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Value value;
    int steps = 0;
    bool completed = false, killed = false;
    Tween t = value.To(1.f, 0.25f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { killed = true; });
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(steps, 40);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    GameObject* a = Object("a");
    GameObject* b = Object("b");
    std::vector<std::string> calls;
    auto track = [&](Tween t, const std::string& name) {
        t.OnComplete([&calls, name] {
             calls.push_back(name + ":complete");
         }).OnKill([&calls, name] { calls.push_back(name + ":kill"); });
    };
    track(Tweens::Move(a->transform(), Vec3(10.f, 0.f, 0.f), 1.f), "move");
    track(Tweens::Scale(a->transform(), 3.f, 1.f), "scale");
    track(Tweens::Move(b->transform(), Vec3(0.f, 5.f, 0.f), 1.f), "other");
    Frames(30);
    Vec3 halfway = a->transform().position();
    EXPECT_GT(halfway.x, 0.f);
    EXPECT_TRUE(Tweens::IsTweening(&a->transform()));

    EXPECT_EQ(Tweens::Kill(&a->transform()), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"move:kill", "scale:kill"}));
    EXPECT_FALSE(Tweens::IsTweening(&a->transform()));

    calls.clear();
    EXPECT_EQ(Tweens::Kill(&b->transform(), true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"other:complete", "other:kill"}));
    EXPECT_EQ(b->transform().position(), Vec3(0.f, 5.f, 0.f));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    Frames(60);
    EXPECT_EQ(a->transform().position(), halfway);  // stays where it was stopped
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, CompletingBeforeTheFirstStepStillGoesToTheEnd) {
    GameObject* go = Object();
    go->transform().SetLocalScale(Vec3(2.f));
    bool completed = false;
    Tweens::Scale(go->transform(), 0.5f, 1.f).SetDelay(3.f).OnComplete([&] { completed = true; });
    Tweens::Kill(&go->transform(), true);
    EXPECT_TRUE(completed);
    EXPECT_EQ(go->transform().localScale(), Vec3(0.5f));
}

TEST_F(TweenTest, KillAndRestartFromACallbackOfTheSameTarget) {
    // The usual pattern: a completion handler stops the target's tweens and starts a new one.
    GameObject* go = Object();
    Transform& t = go->transform();
    int secondDone = 0;
    Tweens::LocalMoveY(t, 1.f, 0.1f).OnComplete([&] {
        Tweens::Kill(&t);
        Tweens::LocalMoveY(t, 3.f, 0.1f).OnComplete([&] { ++secondDone; });
    });
    Frames(6);
    EXPECT_TRUE(Tweens::IsTweening(&t));  // the new one survived the kill in its maker
    Frames(6);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(t.localPosition().y, 3.f);
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbacksIsSafe) {
    Value value;
    int updates = 0, kills = 0;
    Tween t;
    t = value.To(1.f, 1.f)
            .OnUpdate([&] {
                ++updates;
                t.Kill();  // kills itself while its OnUpdate runs
                t.Kill(true);
            })
            .OnKill([&] { ++kills; });
    Frames(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StaleHandleDoesNothingToTheTweenThatReusedItsRecord) {
    Value a, b;
    Tween first = a.To(1.f, 0.f);
    Frame();
    EXPECT_FALSE(first.IsActive());
    Tween second = b.To(1.f, 1.f);  // takes the freed record
    first.Kill();
    first.SetEase(Ease::InBounce).SetLoops(5).OnComplete([] { FAIL(); });
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.Duration(), 0.f);
    Frames(60);
    EXPECT_EQ(b.v, 1.f);
    Tween none;
    none.Kill(true);  // a default handle is inert
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsFrozen) {
    Clock::timeScale = 0.f;
    Value scaled, unscaled;
    scaled.To(1.f, 0.5f);
    bool done = false;
    unscaled.To(1.f, 0.5f).SetUpdate(true).OnComplete([&] { done = true; });
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(unscaled.v, 1.f);
    EXPECT_EQ(scaled.v, 0.f);
    Clock::timeScale = 2.f;
    Frames(15);
    EXPECT_EQ(scaled.v, 1.f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    GameObject* go = Object();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tweens::Move(go->transform(), Vec3(5.f), 1.f).OnComplete(count).OnKill(count);
    // A custom tween tied to a component through SetTarget.
    struct Holder : Component {
        float v = 0.f;
    };
    auto* holder = Object("holder")->AddComponent<Holder>();
    Tweens::To([holder] { return holder->v; }, [holder](float x) { holder->v = x; }, 1.f, 1.f)
        .SetTarget(holder)
        .OnUpdate(count)
        .OnKill(count);
    Frames(3);
    EXPECT_EQ(TweenManager::ActiveCount(), 2);
    callbacks = 0;
    engine::Object::Destroy(go);
    engine::Object::Destroy(holder);
    Frame();  // destruction happens at the end of this frame; tweens still ran during it
    callbacks = 0;
    Frames(80);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// The step skips the targets' lifetimes while no object ends: each ending must still stop
// exactly the tweens of what ended, also for tweens made after the step last trusted them.
TEST_F(TweenTest, EachDestroyedTargetStopsOnlyItsOwnTweens) {
    GameObject* first = Object("first");
    GameObject* second = Object("second");
    int completed = 0;
    Tweens::Move(first->transform(), Vec3(5.f), 1.f).OnComplete([&] { ++completed; });
    Tweens::Move(second->transform(), Vec3(5.f), 2.f).OnComplete([&] { ++completed; });
    Frames(3);
    engine::Object::Destroy(first);
    Frames(2);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    GameObject* third = Object("third");
    Tweens::Move(third->transform(), Vec3(5.f), 1.f).OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_EQ(TweenManager::ActiveCount(), 2);
    engine::Object::Destroy(third);
    Frames(2);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
    Frames(120);
    EXPECT_EQ(completed, 1) << "only the tween of the object still there completes";
    EXPECT_EQ(second->transform().position(), Vec3(5.f));
}

// Between steps the step's last look at the targets must not be trusted either: an object that
// ended since then ends its tweens for every call, before the next step runs.
TEST_F(TweenTest, TargetEndedSinceTheLastStepIsSeenBeforeTheNextStep) {
    GameObject* go = Object();
    GameObject* other = Object("other");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tween gone = Tweens::Move(go->transform(), Vec3(5.f), 1.f).OnComplete(count).OnKill(count);
    Tween kept = Tweens::Move(other->transform(), Vec3(5.f), 1.f);
    const void* key = &go->transform();
    Frames(3);
    engine::Object::Destroy(go);
    Frame();  // destroyed at the end of this frame, after its step
    EXPECT_FALSE(Tweens::IsTweening(key));
    gone.Complete();  // its object is gone: no end value, no callbacks
    EXPECT_FALSE(gone.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Tweens::IsTweening(&other->transform()));
    kept.Complete();
    EXPECT_EQ(other->transform().position(), Vec3(5.f));
}

TEST_F(TweenTest, PoolStaysTheSameSizeInSteadyPlay) {
    GameObject* go = Object();
    auto cycle = [&] {
        for (int i = 0; i < 20; ++i) {
            Tweens::LocalMove(go->transform(), Vec3(static_cast<float>(i)), 0.05f).OnComplete([] {
            });
        }
        Tweens::Sequence()
            .Append(Tweens::Scale(go->transform(), 2.f, 0.02f))
            .AppendInterval(0.01f)
            .AppendCallback([] {});
        Frames(5);
    };
    cycle();
    const int size = TweenManager::PoolSize();
    EXPECT_GE(size, 22);
    for (int i = 0; i < 200; ++i)
        cycle();
    EXPECT_EQ(TweenManager::PoolSize(), size);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, ResetAllEndsEveryTweenWithoutCallbacks) {
    Value value;
    bool called = false;
    Tween t = value.To(1.f, 1.f).OnKill([&] { called = true; });
    Frames(2);
    Statics::ResetAll();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllRunsKillCallbacks) {
    Value a, b;
    int kills = 0;
    a.To(1.f, 1.f).OnKill([&] { ++kills; });
    b.To(1.f, 1.f).OnKill([&] {
        ++kills;
        a.To(2.f, 1.f);  // made while killing: not killed by the same call
    });
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST_F(TweenTest, IntegerTweenWritesWholeNumbersUpToTheEnd) {
    int shown = 3;
    std::vector<int> written;
    Tweens::To([&] { return shown; },
               [&](int v) {
                   shown = v;
                   written.push_back(v);
               },
               40, 0.3f)
        .SetEase(Ease::Flash);
    Frames(18);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 40);
    for (size_t i = 1; i < written.size(); ++i)
        EXPECT_GE(written[i], written[i - 1]);
    EXPECT_EQ(written.front(), 5);  // 3 + 37/18 = 5.06, rounded
}

}  // namespace

// Kill by target finds a target's tweens through an index: it must follow retargeting and the
// reuse of pooled records, and kill in the order of the pool's records, as a walk over the pool
// does (tween 4 reuses the record tween 1 had).
TEST_F(TweenTest, KillByTargetFollowsRetargetingAndReusedRecords) {
    GameObject* a = Object("a");
    GameObject* b = Object("b");
    std::vector<int> killed;
    auto make = [&](GameObject* on, int id) {
        return Tweens::Scale(on->transform(), 2.f, 1.f).OnKill([&killed, id] {
            killed.push_back(id);
        });
    };
    make(a, 1);
    Tween moved = make(a, 2);
    make(b, 3);
    moved.SetTarget(&b->transform());
    EXPECT_EQ(Tweens::Kill(&a->transform()), 1);
    EXPECT_EQ(killed, (std::vector<int>{1}));
    // The freed record is reused for b; b's list must hold all three.
    make(b, 4);
    EXPECT_TRUE(Tweens::IsTweening(&b->transform()));
    EXPECT_FALSE(Tweens::IsTweening(&a->transform()));
    killed.clear();
    EXPECT_EQ(Tweens::Kill(&b->transform()), 3);
    EXPECT_EQ(killed, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(Tweens::Kill(&b->transform()), 0);

    // A kill's callback that kills another target's tweens and makes new ones for its own.
    make(a, 5);
    Tweens::Scale(b->transform(), 2.f, 1.f).OnKill([&] {
        Tweens::Kill(&a->transform());
        make(b, 6);
    });
    killed.clear();
    EXPECT_EQ(Tweens::Kill(&b->transform()), 1);
    EXPECT_EQ(killed, (std::vector<int>{5}));
    EXPECT_TRUE(Tweens::IsTweening(&b->transform())) << "made by the callback: spared";
}
