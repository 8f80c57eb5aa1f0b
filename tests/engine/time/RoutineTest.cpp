/*
 * These tests check in which frame a coroutine resumes and what ends it, by stepping a Scene in
 * 1/60 s frames. Small components start routines that write down clock times, count their ticks or
 * count the destruction of a local. The tests then stop a handle, or deactivate or destroy the
 * owner, and compare those records with the scene's own count of routines. The clock is static and
 * shared between tests, so the fixture resets it before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60.f;

struct Host : Component {
    std::vector<double> marks;  // scaled times at which the routine passed its waits
    // Each wait counts from the frame in which the one before it ended, so 0.1 s and then 0.3 s
    // put the second mark at 0.4 s.
    Routine Waits() {
        co_await Wait(0.1f);
        marks.push_back(Clock::time);
        co_await Wait(0.3f);
        marks.push_back(Clock::time);
        co_await NextFrame();
        marks.push_back(Clock::time);
    }
    Routine Realtime() {
        co_await WaitRealtime(0.5f);
        marks.push_back(Clock::unscaledTime);
    }
    bool flag = false;
    Routine Until() {
        // The predicate holds `this`, so the routine must not outlive its component.
        co_await WaitUntil([this] { return flag; });
        marks.push_back(Clock::time);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Some tests leave Clock::timeScale at 0; without the reset the next test would start with
    // frozen time.
    void SetUp() override { Statics::ResetAll(); }
    void Run(Scene& s, float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole
        // number does not lose one: 2 * kStep gives 2 frames, 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            s.Step(kStep);
    }
};

TEST_F(RoutineTest, WaitsResumeInTheFrameTheirTimeIsReached) {
    Scene scene;
    Host* host = scene.CreateGameObject("h")->AddComponent<Host>();
    host->StartRoutine(host->Waits());
    Run(scene, 1.f);
    ASSERT_EQ(host->marks.size(), 3u);
    EXPECT_NEAR(host->marks[0], 0.1, 1e-4);  // frame 6
    EXPECT_NEAR(host->marks[1], 0.4, 1e-4);  // frame 24
    EXPECT_NEAR(host->marks[2], 0.4 + kStep, 1e-4);
}

TEST_F(RoutineTest, ScaledWaitsFreezeWithTimeScaleButRealtimeWaitsDoNot) {
    Scene scene;
    Host* host = scene.CreateGameObject("h")->AddComponent<Host>();
    // Scaled time stands still from here, so the first wait of 0.1 s is never reached in the 60
    // frames, while unscaled time passes 0.5 s at frame 30.
    Clock::timeScale = 0.f;
    host->StartRoutine(host->Waits());
    Host* real = scene.CreateGameObject("r")->AddComponent<Host>();
    real->StartRoutine(real->Realtime());
    Run(scene, 1.f);
    EXPECT_TRUE(host->marks.empty());
    ASSERT_EQ(real->marks.size(), 1u);
    EXPECT_NEAR(real->marks[0], 0.5, 1e-4);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("h");
    Host* host = go->AddComponent<Host>();
    // `flag` stays false throughout this test, so the routine cannot finish by itself and its end
    // must come from the deactivation.
    RoutineHandle h = host->StartRoutine(host->Until());
    EXPECT_TRUE(scene.Routines().IsRunning(h));
    go->SetActive(false);
    EXPECT_FALSE(scene.Routines().IsRunning(h));
    go->SetActive(true);
    // An id other than 0 means that a routine was started: the object accepts new ones once it is
    // active again.
    EXPECT_EQ(host->StartRoutine(host->Until()).id != 0, true);
    Object::Destroy(go);
    // The destruction is carried out at the end of a frame, so the scene has to step before the
    // count is read.
    Run(scene, 0.1f);
    EXPECT_EQ(scene.Routines().Count(), 0);
}

TEST_F(RoutineTest, PredicateWaitAndStop) {
    Scene scene;
    Host* host = scene.CreateGameObject("h")->AddComponent<Host>();
    host->flag = true;
    host->StartRoutine(host->Until());  // already true: passes without suspending
    // No frame has been stepped yet: StartRoutine itself runs the body up to the first wait that
    // suspends.
    EXPECT_EQ(host->marks.size(), 1u);
    host->flag = false;
    RoutineHandle h = host->StartRoutine(host->Until());
    Run(scene, 0.1f);
    host->StopRoutine(h);
    // Set only after the stop, so a routine that had survived would now pass its wait and add a
    // second mark.
    host->flag = true;
    Run(scene, 0.1f);
    EXPECT_EQ(host->marks.size(), 1u);
}

// The coroutine keeps only a reference to `out`, so the vector must live until the routine ends;
// the token is held by value.
Routine AsyncDelay(std::vector<int>& out, CancellationToken token) {
    co_await Delay(std::chrono::milliseconds(500), token);
    out.push_back(1);
}

TEST_F(RoutineTest, AsyncDelayRunsOnRealTimeAndEndsOnlyThroughCancellation) {
    Scene scene;
    std::vector<int> done;
    CancellationTokenSource keep, cancel;
    Clock::timeScale = 0.f;
    scene.RunAsync(AsyncDelay(done, keep.Token()));
    scene.RunAsync(AsyncDelay(done, cancel.Token()));
    // 15 frames, half of the 500 ms, so both delays are still pending when one is cancelled. The
    // next 30 frames bring the total to 0.75 s, well past the end of the other.
    Run(scene, 0.25f);
    cancel.Cancel();
    Run(scene, 0.5f);
    EXPECT_EQ(done, std::vector<int>{1});
    // The cancelled routine is gone as well: it ended at its wait, without reaching the push_back,
    // and is not left waiting.
    EXPECT_EQ(scene.Routines().Count(), 0);
}

}  // namespace

namespace {
// As a local of a coroutine it is destroyed together with the coroutine's frame, so the counter
// shows when a routine has really been torn down and not just marked as stopped. The counter must
// outlive the routine.
struct Counted {
    int* ended;
    ~Counted() { ++*ended; }
};
struct Holder : Component {
    int ended = 0;
    int ticks = 0;
    // Each routine ticks once when it starts and once in each step after that. The loop has no
    // exit, so `ended` rises only when the routine is ended from outside.
    Routine Ticks() {
        Counted guard{&ended};
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
}  // namespace

// Many routines over many owners: stopping one by its handle or deactivating one owner ends
// exactly those routines, at once (their locals are gone before the call returns).
TEST_F(RoutineTest, StoppingEndsExactlyTheRoutinesMeantAtOnce) {
    Scene scene;
    std::vector<Holder*> hosts;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 6; ++i) {
        hosts.push_back(scene.CreateGameObject("h")->AddComponent<Holder>());
        for (int k = 0; k < 3; ++k)
            handles.push_back(hosts.back()->StartRoutine(hosts.back()->Ticks()));
    }
    Run(scene, 2 * kStep);
    // Handles are stored three to an owner, so index 4 = 3 * 1 + 1 is the middle routine of
    // hosts[1], and 3 and 5 are its neighbours.
    hosts[1]->StopRoutine(handles[4]);
    EXPECT_EQ(hosts[1]->ended, 1);
    EXPECT_FALSE(scene.Routines().IsRunning(handles[4]));
    EXPECT_TRUE(scene.Routines().IsRunning(handles[3]));
    EXPECT_TRUE(scene.Routines().IsRunning(handles[5]));
    hosts[1]->StopRoutine(handles[4]);  // again: nothing more
    EXPECT_EQ(hosts[1]->ended, 1);

    hosts[3]->gameObject().SetActive(false);
    // Read without a step in between: the routines must be gone when SetActive returns.
    EXPECT_EQ(hosts[3]->ended, 3);
    EXPECT_EQ(scene.Routines().Count(), 18 - 1 - 3);
    hosts[3]->gameObject().SetActive(true);  // deactivation ended them for good
    // This is 9: three routines, each with one tick at the start and one in each of two steps.
    // hosts[1] had 9 as well, since its routine was stopped only after those steps, so the same
    // number serves both checks below.
    const int before = hosts[0]->ticks;
    Run(scene, 2 * kStep);
    EXPECT_EQ(hosts[0]->ticks, before + 3 * 2);
    EXPECT_EQ(hosts[1]->ticks, before + 2 * 2) << "two left on that owner";
    EXPECT_EQ(hosts[3]->ended, 3);
    EXPECT_EQ(scene.Routines().Count(), 14);
    for (size_t i = 0; i < hosts.size(); ++i) {
        if (i != 1 && i != 3) {
            EXPECT_EQ(hosts[i]->ended, 0) << i;
        }
    }
}

// Stopping all routines of an owner finds those it started after others had started theirs,
// after its earlier ones were stopped one by one, and after it had none for a while.
TEST_F(RoutineTest, StoppingAllOfAnOwnerFindsEachOfItsRoutines) {
    Scene scene;
    auto* a = scene.CreateGameObject("a")->AddComponent<Holder>();
    auto* b = scene.CreateGameObject("b")->AddComponent<Holder>();
    const RoutineHandle first = a->StartRoutine(a->Ticks());
    b->StartRoutine(b->Ticks());
    a->StopRoutine(first);  // a owns none now
    Run(scene, kStep);
    b->StartRoutine(b->Ticks());
    // Started between two routines of `b`, so those of `a` do not lie side by side.
    const RoutineHandle second = a->StartRoutine(a->Ticks());
    b->StartRoutine(b->Ticks());
    const RoutineHandle third = a->StartRoutine(a->Ticks());
    a->StopRoutine(second);
    Run(scene, kStep);
    EXPECT_TRUE(scene.Routines().IsRunning(third));
    // `first` and `second`, each stopped by its handle.
    EXPECT_EQ(a->ended, 2);

    a->gameObject().SetActive(false);
    EXPECT_FALSE(scene.Routines().IsRunning(third));
    EXPECT_EQ(a->ended, 3);
    EXPECT_EQ(b->ended, 0);
    // The three left all belong to `b`.
    EXPECT_EQ(scene.Routines().Count(), 3);
    a->gameObject().SetActive(true);
    const RoutineHandle fourth = a->StartRoutine(a->Ticks());
    Object::Destroy(&a->gameObject());
    // After this step `a` is destroyed and must not be read; the handle and the scene answer
    // instead.
    Run(scene, kStep);
    EXPECT_FALSE(scene.Routines().IsRunning(fourth));
    EXPECT_EQ(scene.Routines().Count(), 3);
    const int ticks = b->ticks;
    Run(scene, kStep);
    EXPECT_EQ(b->ticks, ticks + 3);
}

namespace {
// Its counters live outside the component, because the test reads them after the component has
// been freed.
struct Ticker : Component {
    int* ended = nullptr;
    int* ticks = nullptr;
    Routine Ticks() {
        Counted guard{ended};
        while (true) {
            ++*ticks;
            co_await NextFrame();
        }
    }
};
// Starts a routine on a component of its object that has already been through its OnDestroy.
struct LateStarter : Component {
    Ticker* other = nullptr;
    void OnDestroy() override { other->StartRoutine(other->Ticks()); }
};
}  // namespace

// A routine started on a dying component from a later OnDestroy of its object ends with the
// object, in the same frame end: nothing runs on a freed owner.
TEST_F(RoutineTest, RoutineStartedOnADyingComponentEndsWithIt) {
    Scene scene;
    int ended = 0;
    int ticks = 0;
    GameObject* go = scene.CreateGameObject("dying");
    Ticker* ticker = go->AddComponent<Ticker>();
    ticker->ended = &ended;
    ticker->ticks = &ticks;
    // Added after the Ticker, so that its OnDestroy comes later than the Ticker's.
    go->AddComponent<LateStarter>()->other = ticker;
    Run(scene, 2 * kStep);
    Object::Destroy(go);
    // This one step must both run the late routine to its first wait and tear it down again; the
    // steps further below only show that nothing resumes.
    scene.Step(kStep);
    EXPECT_EQ(ticks, 1) << "it ran up to its first wait";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene.Routines().Count(), 0);
    Run(scene, 3 * kStep);
    EXPECT_EQ(ticks, 1);
}

namespace {
struct Looping : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    GameObject* toDeactivate = nullptr;
    Routine Loop() {
        while (true) {
            // The wait comes first, so starting the routine logs nothing and the log holds
            // resumptions only.
            co_await NextFrame();
            log->push_back("run " + name);
            if (toDeactivate)
                toDeactivate->SetActive(false);
        }
    }
};
}  // namespace

// A routine whose object is deactivated by a routine resumed before it in the same step does
// not resume in that step, nor later.
TEST_F(RoutineTest, ARoutineStoppedEarlierInTheSameStepDoesNotResume) {
    Scene scene;
    std::vector<std::string> log;
    Looping* hosts[3];
    const char* names[3] = {"a", "b", "c"};
    // The routines resume in the order they were started, which the expected logs rely on.
    for (int i = 0; i < 3; ++i) {
        hosts[i] = scene.CreateGameObject(names[i])->AddComponent<Looping>();
        hosts[i]->log = &log;
        hosts[i]->name = names[i];
        hosts[i]->StartRoutine(hosts[i]->Loop());
    }
    scene.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"run a", "run b", "run c"}));
    log.clear();
    // "a" resumes first and deactivates the object of "c", whose routine is still due in that
    // step. "b", between them, must not be skipped.
    hosts[0]->toDeactivate = &hosts[2]->gameObject();
    scene.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"run a", "run b"}));
    log.clear();
    scene.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"run a", "run b"}));
}
