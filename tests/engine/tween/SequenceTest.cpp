/*
 * These tests check sequences, which place tweens, pauses and callbacks on one timeline and run
 * them as a single tween. They build a sequence with chained calls, step the fixture's scene and
 * compare the target's transform with the expected place at that frame. Callbacks write
 * "name@frame" into a journal, so one comparison covers which of them fired, when and in what
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class SequenceTest : public TweenFixture {
protected:
    void SetUp() override {
        // The base resets the statics, so it has to run before the object is made.
        TweenFixture::SetUp();
        go = Object();
    }
    Transform& T() { return go->transform(); }
    // Records "name@frame" when called.
    std::function<void()> Mark(const std::string& name) {
        // Frame() raises the counter only after the step, so a callback fired inside the step adds
        // 1 to name the frame being run.
        return [this, name] { journal.push_back(name + "@" + std::to_string(frame + 1)); };
    }
    GameObject* go = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalAndCallbacks) {
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::LocalMoveX(T(), 1.f, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("x1")))
        .Join(Tweens::Scale(T(), 2.f, 0.25f).OnComplete(Mark("scale")))
        .Append(Tweens::LocalMoveX(T(), 2.f, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("x2")))
        .Insert(0.1f, Tweens::LocalMoveZ(T(), 4.f, 0.1f).OnComplete(Mark("z")))
        .AppendInterval(0.25f)
        .AppendCallback(Mark("callback"))
        .InsertCallback(0.5f, Mark("half"))
        .OnComplete(Mark("sequence"));
    // The moves take 0.5 s each and the interval 0.25 s. Join and Insert place their tweens inside
    // that span and do not lengthen it.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

    Frames(30);
    EXPECT_EQ(T().localPosition().x, 1.f);  // the first move ends exactly at 0.5 s
    EXPECT_EQ(T().localScale(), Vec3(2.f));
    EXPECT_EQ(T().localPosition().z, 4.f);
    Frames(15);
    EXPECT_NEAR(T().localPosition().x, 1.5f, 1e-4f);  // the second move starts from the first's end
    Frames(30);
    EXPECT_EQ(T().localPosition().x, 2.f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"z@12", "scale@15", "x1@30", "half@30", "x2@60",
                                                 "callback@75", "sequence@75"}));
}

TEST_F(SequenceTest, NestedTweensAreRunByTheSequenceNotOnTheirOwn) {
    Tween move = Tweens::LocalMoveY(T(), 1.f, 0.2f);
    Tweens::Sequence().AppendInterval(0.5f).Append(move);
    Frames(20);
    EXPECT_EQ(T().localPosition().y, 0.f);      // still waiting for its place in the timeline
    EXPECT_EQ(TweenManager::ActiveCount(), 1);  // only the sequence counts
    // 41 frames in all, one short of the 42 that make 0.7 s.
    Frames(21);
    EXPECT_LT(T().localPosition().y, 1.f);
    Frame();  // 0.5 s + 0.2 s
    EXPECT_EQ(T().localPosition().y, 1.f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensAndCompletingRunsThemToTheEnd) {
    Sequence a = Tweens::Sequence();
    a.Append(Tweens::LocalMoveX(T(), 1.f, 0.5f).OnKill(Mark("move-kill")))
        .Append(Tweens::LocalMoveX(T(), 2.f, 0.5f).OnComplete(Mark("never")))
        .OnComplete(Mark("never"))
        .OnKill(Mark("seq-kill"));
    Frames(10);
    a.Kill();
    // Kill() is called between frames, after frame 10, so the marks say 11. The nested tween
    // reports before the sequence, and no OnComplete runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"move-kill@11", "seq-kill@11"}));
    EXPECT_LT(T().localPosition().x, 1.f);

    journal.clear();
    Sequence b = Tweens::Sequence();
    b.Append(Tweens::LocalMoveX(T(), 5.f, 0.5f))
        .AppendCallback(Mark("callback"))
        .Append(Tweens::LocalMoveZ(T(), 6.f, 0.5f).OnComplete(Mark("z")))
        .OnComplete(Mark("done"));
    Frames(3);
    // Completing runs the rest of the timeline in order, even the callback and the second move,
    // whose time had not come after 3 frames.
    b.Kill(true);
    EXPECT_EQ(T().localPosition().x, 5.f);
    EXPECT_EQ(T().localPosition().z, 6.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@14", "z@14", "done@14"}));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStart) {
    int steps = 0, callbacks = 0;
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(T(), 1.f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Mark("done"));
    // A loop lasts 15 frames, so this is frame 5 of the second one. A position of 5/15 shows that
    // the move began again from 0 and not from the 1 it had reached.
    Frames(20);  // 1/3 into the second loop
    EXPECT_NEAR(T().localPosition().x, (20.f - 15.f) / 15.f, 1e-3f);
    Frames(25);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(T().localPosition().x, 1.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"done@45"}));
}

TEST_F(SequenceTest, ChangesAfterTheStartAndStartedTweensAreRefused) {
    LogCapture log;
    Tween started = Tweens::LocalMoveX(T(), 1.f, 1.f);
    Sequence s = Tweens::Sequence();
    s.AppendInterval(0.5f);
    // This frame starts both `started` and `s`; from here on neither may be rearranged.
    Frame();
    s.AppendInterval(5.f).Append(Tweens::Interval(1.f));
    // Both additions were dropped; otherwise the duration would be 6.5.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Sequence other = Tweens::Sequence();
    other.Append(started);  // already running on its own
    EXPECT_FLOAT_EQ(other.Duration(), 0.f);
    EXPECT_TRUE(log.Contains("cannot be changed"));
    EXPECT_TRUE(log.Contains("not started"));
}

TEST_F(SequenceTest, DestroyedTargetInsideASequenceIsSkippedSilently) {
    GameObject* other = Object("other");
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(other->transform(), 1.f, 0.5f).OnKill(Mark("other-kill")))
        .Join(Tweens::LocalMoveX(T(), 1.f, 0.5f))
        .OnComplete(Mark("done"));
    Frames(5);
    // Qualified, because inside the fixture plain Object is the method that makes an object.
    engine::Object::Destroy(other);
    Frames(30);
    EXPECT_EQ(T().localPosition().x, 1.f);
    // The lost tween neither stops nor delays the sequence, which still ends at 0.5 s, and its
    // OnKill stays silent.
    EXPECT_EQ(journal, (std::vector<std::string>{"done@30"}));
}

}  // namespace
