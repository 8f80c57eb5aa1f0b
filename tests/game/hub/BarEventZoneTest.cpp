/*
 * Checks a zone whose ring fills while the hero stands still inside it and fires after half a
 * second. The fixture counts the ring's firings and the trigger's update and exit reports, and the
 * tests place the hero or deflect the joystick and step single frames of 1/60 s. Enter already
 * spends the first of the 30 frames needed, so 29 more steps reach the firing. The last test
 * covers the callback list on its own, without a scene.
 */
#include <string>

#include "ZonesFixture.h"
#include "engine/tween/Tweens.h"

namespace zones_test {
namespace {

// A zone at (0, 0, 0) with counters of its ring and its trigger's reports.
class BarEventZoneTest : public ZonesTest {
protected:
    void SetUp() override {
        ZonesTest::SetUp();
        zone = BuildZone(Vec3(0.f));
        subscriptions.Add(zone.ring->OnInteractedAction, [this] { ++fired; });
        subscriptions.Add(zone.trigger->OnUpdate.AddListner([this] { ++updates; }));
        subscriptions.Add(zone.trigger->OnExit.AddListner([this] { ++exits; }));
    }
    void TearDown() override {
        subscriptions.Clear();
        ZonesTest::TearDown();
    }
    // Hero into the middle of the zone; the entering frame counts as the first frame inside.
    void Enter() {
        PlaceHero(0.f, 0.f);
        Step();
    }

    ZoneParts zone;
    engine::Subscriptions subscriptions;
    int fired = 0;
    int updates = 0;
    int exits = 0;
};

TEST_F(BarEventZoneTest, HalfASecondOfStandingFillsTheRingAndFiresOnce) {
    Enter();
    EXPECT_TRUE(zone.trigger->PlayerInRadius);
    Step(28);  // 29 frames inside: 0.483 s
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(zone.ring->inverseValue, 29.f / 30.f, 1e-3f);
    EXPECT_NEAR(zone.fill->fillAmount, 29.f / 30.f, 1e-3f);
    Step();  // the 30th frame: 0.5 s
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(zone.ring->used);
    EXPECT_FLOAT_EQ(zone.fill->fillAmount, 1.f);
    EXPECT_EQ(Vibrations(15), 1);
    // Standing on does not fire again, and the ring stays full.
    StepSeconds(3.f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(zone.fill->fillAmount, 1.f);
    EXPECT_EQ(Vibrations(15), 1);
}

TEST_F(BarEventZoneTest, WalkingThroughNeverFires) {
    // Run along +z straight through the zone and out the other side.
    PlaceHero(0.f, -4.f);
    Step();
    joystick->SetInput(Vec2(0.f, 1.f));
    float seconds = 0.f;
    bool wasInside = false;
    // The time limit ends the loop if the hero gets stuck; the exit count below would then fail
    // instead of the test hanging.
    while (HeroPosition().z < 5.f && seconds < 10.f) {
        Step();
        seconds += kDt;
        wasInside = wasInside || zone.trigger->PlayerInRadius;
        // Being inside is not enough: while the hero moves, the ring stays empty in every frame.
        EXPECT_FLOAT_EQ(zone.fill->fillAmount, 0.f);
    }
    joystick->Release();
    Step(10);
    EXPECT_TRUE(wasInside);
    EXPECT_GT(updates, 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(zone.trigger->PlayerInRadius);
}

TEST_F(BarEventZoneTest, AStopCutShortStartsOverFromEmpty) {
    Enter();
    // With the entering frame this makes 24 of 30 frames, a fill of about 0.8.
    Step(23);  // 0.4 s standing
    EXPECT_GT(zone.ring->inverseValue, 0.7f);
    // A deflection too small to leave the zone.
    joystick->SetInput(Vec2(0.f, 1e-4f));
    Step();
    EXPECT_FLOAT_EQ(zone.fill->fillAmount, 0.f);
    joystick->Release();
    // Had the 0.8 been kept, six frames would have been enough. Firing only on the 30th shows that
    // the count began again from zero.
    Step(29);
    EXPECT_EQ(fired, 0);
    Step();
    EXPECT_EQ(fired, 1);
}

TEST_F(BarEventZoneTest, AfterFiringAMoveAndANewStopFireAgain) {
    Enter();
    Step(29);
    ASSERT_EQ(fired, 1);
    joystick->SetInput(Vec2(0.f, 1e-4f));
    Step();
    // Moving clears the used mark, which is what lets the ring fire again without the hero leaving
    // the zone.
    EXPECT_FALSE(zone.ring->used);
    joystick->Release();
    Step(29);
    EXPECT_EQ(fired, 1);
    Step();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Vibrations(15), 2);
}

TEST_F(BarEventZoneTest, BlockUsingKeepsTheRingEmptyButTheTriggerStillReports) {
    zone.ring->BlockUsing = true;
    Enter();
    StepSeconds(2.f);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(zone.fill->fillAmount, 0.f);
    // Two seconds are 120 frames, so the trigger reported in every one of them although the ring
    // was blocked.
    EXPECT_GE(updates, 120);
    PlaceHero(0.f, 10.f);
    Step(2);
    EXPECT_EQ(exits, 1);
    // Unblocked, the next visit fills and fires as usual.
    zone.ring->BlockUsing = false;
    Enter();
    Step(29);
    EXPECT_EQ(fired, 1);
}

TEST_F(BarEventZoneTest, APanelOtherThanGameFreezesTheZone) {
    Enter();
    Step(10);
    // Eleven frames have passed, so the ring is a little over a third full. It must neither grow
    // nor empty while the Store panel is current.
    const float fill = zone.fill->fillAmount;
    const int updatesBefore = updates;
    UIController::CurrencyPanelType = UIPanelType::Store;
    StepSeconds(2.f);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(zone.fill->fillAmount, fill);
    // Even moved away the hero is not reported gone while the panel shows.
    PlaceHero(0.f, 20.f);
    Step(10);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(zone.trigger->PlayerInRadius);
    UIController::CurrencyPanelType = UIPanelType::Game;
    // The exit held back by the panel is reported once the Game panel is current again.
    Step(2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(fired, 0);
}

TEST_F(BarEventZoneTest, TheHeroLeavesOnlyOnceThreeTenthsApart) {
    struct Case {
        float separation;
        bool inside;
    };
    // The limit of 0.3 is enclosed by 0.28 and 0.32. A gap of 0.1 still counts as inside, so
    // merely losing contact does not end the visit.
    const Case cases[] = {{-0.5f, true}, {0.1f, true}, {0.28f, true}, {0.32f, false}, {1.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("separation " + std::to_string(c.separation));
        Enter();
        ASSERT_TRUE(zone.trigger->PlayerInRadius);
        // Read anew in each round, because moving the hero far away at the end of a round adds an
        // exit for the cases that stayed inside.
        const int exitsBefore = exits;
        PlaceHero(DistanceFor(c.separation), 0.f);
        Step(3);
        EXPECT_EQ(zone.trigger->PlayerInRadius, c.inside);
        EXPECT_EQ(exits - exitsBefore, c.inside ? 0 : 1);
        PlaceHero(0.f, 20.f);
        Step(3);
        ASSERT_FALSE(zone.trigger->PlayerInRadius);
    }
}

TEST_F(BarEventZoneTest, LeavingEmptiesTheRingAndShrinksItsContainer) {
    Enter();
    // The timer counts down from 0.5 s, and the entering frame has already taken its share.
    EXPECT_FLOAT_EQ(zone.ring->interactebleCurrenctTimer, 0.5f - kDt);
    StepSeconds(0.3f);
    EXPECT_NEAR(zone.canvas->localScale().x, 1.3f, 1e-4f);
    PlaceHero(0.f, 20.f);
    Step();
    StepSeconds(0.35f);
    EXPECT_EQ(exits, 1);
    EXPECT_FLOAT_EQ(zone.fill->fillAmount, 0.f);
    EXPECT_NEAR(zone.canvas->localScale().x, 1.f, 1e-4f);
    // The stay lasted about 0.32 s, short of the 0.5 s needed, so the ring never fired.
    EXPECT_FALSE(zone.ring->used);
}

TEST(ActionListnerTest, RunsInOrderAndRemovesOneCallback) {
    ActionListner listener;
    std::string calls;
    listener.Invoke();  // empty: nothing happens
    engine::Subscription a = listener.AddListner([&] { calls += "a"; });
    engine::Subscription b = listener.AddListner([&] { calls += "b"; });
    listener.Invoke();
    listener.Remove(a);
    listener.Invoke();
    // The first round adds "ab"; after a is removed, the second adds only "b".
    EXPECT_EQ(calls, "abb");
    listener.RemoveAll();
    listener.Invoke();
    EXPECT_EQ(calls, "abb");
    EXPECT_FALSE(listener.HasListeners());
}

}  // namespace
}  // namespace zones_test
