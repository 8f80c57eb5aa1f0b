/*
 * Spawns pick-ups through the static pool action and checks when the hero collects them, what
 * stays on the ground and how the pool clears them. A collected amount first appears in the hero's
 * stack as a pending notify, and is credited to the inventory only later, after a token has flown.
 * Tests place the hero far from the spawn point unless they want immediate collection, then move
 * it and step the scene so that the touch is handled.
 */
#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

class PickUpTest : public ResourcesTest {
protected:
    // The action returns nothing, so the new pick-up is found by type and by savePos within 1e-4
    // of the requested point. This also finds one that was collected during the call and is
    // already inactive. The last match wins, and null means none.
    PickUpResource* Spawn(Vec3 position, ResourceType type = ResourceType::Money, int count = 5) {
        PickUpsPoolController::CreatePickUpAction.Invoke(position, Vec3(0.f), type, count);
        PickUpResource* last = nullptr;
        for (PickUpResource* p : pickUpPool->PickUps()) {
            if (p->ResourceType == type && glm::length(p->savePos - position) < 1e-4f)
                last = p;
        }
        return last;
    }
    int Pending(ResourceType type) {
        // A type with no notify entry counts as zero pending.
        const StackNotify* n = stack->ResourcesStackNotifies.GetStackNotify(type);
        return n ? n->Count : 0;
    }
};

TEST_F(PickUpTest, TouchCollectsItIntoThePendingListWithOneToken) {
    PlaceHero(Vec3(0.f));
    Step(2);
    // 30 units is beyond the range in which a spawned pick-up is collected at once, so it must
    // still be busy here.
    PickUpResource* pickUp = Spawn(Vec3(30.f, 0.f, 0.f), ResourceType::Money, 25);
    ASSERT_NE(pickUp, nullptr);
    ASSERT_TRUE(pickUp->IsBusy());
    Step(2);
    EXPECT_EQ(Pending(ResourceType::Money), 0);

    // Both trigger spheres have radius 0.8. The hero's centre is 1 higher, so the centres are
    // about 1.04 apart, under the 1.6 at which they would stop touching.
    PlaceHero(Vec3(30.f, 0.f, 0.3f));
    Step(2);
    EXPECT_FALSE(pickUp->gameObject().activeSelf());
    EXPECT_EQ(Pending(ResourceType::Money), 25);
    EXPECT_EQ(Credited(ResourceType::Money), 0);
    EXPECT_EQ(BusyTokens(ResourceType::Money), 1) << "one token, whatever the amount";
    EXPECT_EQ(BusyTokens(ResourceType::DNA), 0);

    StepSeconds(1.f);
    EXPECT_EQ(Credited(ResourceType::Money), 25);
}

TEST_F(PickUpTest, PickUpThatCannotBePickedUpStaysOnTheGround) {
    PlaceHero(Vec3(0.f));
    Step(2);
    PickUpResource* pickUp = Spawn(Vec3(30.f, 0.f, 0.f));
    ASSERT_NE(pickUp, nullptr);
    // Cleared while the hero is still 30 units away, before any contact can happen.
    pickUp->canPickUp = false;
    PlaceHero(Vec3(30.f, 0.f, 0.f));
    Step(3);
    EXPECT_TRUE(pickUp->gameObject().activeSelf());
    EXPECT_EQ(Pending(ResourceType::Money), 0);
    EXPECT_EQ(BusyTokens(ResourceType::Money), 0);
}

TEST_F(PickUpTest, PoolSpawnedPickUpsCloserThanTwentyUnitsAreCollectedAtOnce) {
    struct Case {
        float distance;
        bool collected;
    };
    PlaceHero(Vec3(0.f));
    Step(2);
    // The limit is exclusive: 19.99 is collected and exactly 20 is not. No step runs after the
    // spawn, so collection must happen inside the call.
    for (Case c : {Case{19.f, true}, Case{19.99f, true}, Case{20.f, false}, Case{25.f, false}}) {
        // Without this the second case would read 6 pending instead of 3.
        stack->ResourcesStackNotifies.stackNotifies.clear();
        PickUpResource* pickUp = Spawn(Vec3(0.f, 0.f, c.distance), ResourceType::DNA, 3);
        ASSERT_NE(pickUp, nullptr);
        EXPECT_EQ(!pickUp->gameObject().activeSelf(), c.collected) << c.distance;
        EXPECT_EQ(Pending(ResourceType::DNA), c.collected ? 3 : 0) << c.distance;
    }
}

TEST_F(PickUpTest, ClearDeactivatesEveryActivePickUpOfAnyType) {
    PlaceHero(Vec3(0.f));
    Step(2);
    Spawn(Vec3(40.f, 0.f, 0.f), ResourceType::Money);
    Spawn(Vec3(50.f, 0.f, 0.f), ResourceType::DNA);
    Spawn(Vec3(60.f, 0.f, 0.f), ResourceType::DNA);
    int active = 0;
    for (PickUpResource* p : pickUpPool->PickUps())
        active += p->IsBusy() ? 1 : 0;
    ASSERT_EQ(active, 3);
    // The count must be the same after clearing, which shows that pick-ups are deactivated and
    // kept for reuse.
    const size_t size = pickUpPool->PickUps().size();
    PickUpsPoolController::ClearPickUpAction.Invoke();
    for (PickUpResource* p : pickUpPool->PickUps())
        EXPECT_FALSE(p->IsBusy());
    EXPECT_EQ(pickUpPool->PickUps().size(), size);
    EXPECT_EQ(Pending(ResourceType::Money) + Pending(ResourceType::DNA), 0)
        << "clearing collects nothing";
}

TEST_F(PickUpTest, UpdateTrigerDisablesTheTriggerOnceForATenthOfASecond) {
    PlaceHero(Vec3(0.f));
    Step(2);
    PickUpResource* pickUp = Spawn(Vec3(30.f, 0.f, 0.f));
    ASSERT_NE(pickUp->Trigger, nullptr);
    pickUp->UpdateTriger();
    EXPECT_FALSE(pickUp->Trigger->enabled());
    // Three frames, 0.05 s, are within the tenth of a second. Four more make 7 / 60 = 0.117 s,
    // just past it.
    StepSeconds(0.05f);
    EXPECT_FALSE(pickUp->Trigger->enabled());
    StepSeconds(0.07f);
    EXPECT_TRUE(pickUp->Trigger->enabled());
    pickUp->UpdateTriger();
    EXPECT_TRUE(pickUp->Trigger->enabled()) << "later calls do nothing";
}

}  // namespace
}  // namespace resources_test
