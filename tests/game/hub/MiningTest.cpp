#include <functional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Joystick.h"
#include "engine/ui/Image.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroTools.h"
#include "game/hero/PlayerController.h"
#include "game/hero/ToolSet.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/hub/DNAMining.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/MiningPoint.h"
#include "game/progress/RoomData.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesStack.h"
#include "tests/game/hub/RoomFixture.h"

namespace rooms_test {
namespace {

// A mining room's machinery without the room: points (point 0 in a part), the zone with its
// ring and trigger, the hero with a book among its tools, a joystick, and a stand-in for the
// token pool that keeps each token's arrival callback.
class MiningTest : public RoomSceneTest {
protected:
    void Build(int points) {
        scene->BeginBatch();
        GameObject* heroObject = Make("Hero", nullptr);
        hero = heroObject->AddComponent<PlayerController>();
        stack = heroObject->AddComponent<ResourcesStack>();
        hero->ResourcesStack = stack;
        GameObject* bodyObject = Make("Body", heroObject);
        auto* heroBody = bodyObject->AddComponent<HeroBody>();
        heroBody->AnimationController = bodyObject->AddComponent<AnimationController>();
        tools = bodyObject->AddComponent<HeroTools>();
        heroBody->HeroTools = tools;
        hero->HeroBody = heroBody;
        for (ToolType type : {ToolType::Hand, ToolType::Xbook}) {
            auto* set = Make("Tool", bodyObject)->AddComponent<ToolSet>();
            set->HeroToolType = type;
            tools->toolSets.push_back(set);
        }
        joystick = Make("Joystick", nullptr)->AddComponent<engine::Joystick>();

        GameObject* part = Make("PartWithDesk", nullptr);
        lockedPart = MakePart(part, 3, 1);

        GameObject* root = Make("Mining", nullptr);
        GameObject* zoneObject = Make("Zone", root);
        zone = zoneObject->AddComponent<DNAMiningZone>();
        zone->playerStorageSO = &playerStorage;
        GameObject* ring = Make("Ring", zoneObject);
        trigger = ring->AddComponent<BarEventTrigger>();
        circle = ring->AddComponent<BarEventZoneCircle>();
        circle->eventTrigger = trigger;
        circle->joystick = joystick;
        GameObject* canvas = Make("Canvas", ring);
        circle->canvasContainer = &canvas->transform();
        circle->fillImage = Make("Fill", canvas)->AddComponent<engine::Image>();
        zone->barEventZoneCircle = circle;
        zone->barEventTrigger = trigger;
        mining = root->AddComponent<DNAMining>();
        mining->miningZone = zone;
        for (int i = 0; i < points; ++i) {
            auto* point =
                Make("Point" + std::to_string(i), root, Vec3(3.f * static_cast<float>(i), 0.f, 0.f))
                    ->AddComponent<MiningPoint>();
            mining->miningPoints.push_back(point);
            all.push_back(point);
        }
        scene->EndBatch();
        zone->Construct(hero, joystick, nullptr);
        flights = ResourcePoolController::PlayResourceMoveWithJumpAction.Subscribe(
            [this](Vec3 from, engine::Transform* to, ResourceType type,
                   ResourcePoolController::Callback arrive, bool scaleEnd, float pause) {
                EXPECT_EQ(to, &hero->transform());
                EXPECT_EQ(type, ResourceType::DNA);
                EXPECT_FALSE(scaleEnd);
                EXPECT_FLOAT_EQ(pause, 0.5f);
                flightStarts.push_back(from);
                arrivals.push_back(std::move(arrive));
            });
    }
    // Puts point 0 in a locked part.
    void LockPointZero() {
        lockedPart->Load(RoomType::Science);
        all[0]->parentPart = lockedPart;
        all[0]->OnEnable();
    }
    MiningPoint* Current() const {
        for (MiningPoint* p : all) {
            if (p->parentZone)
                return p;
        }
        return nullptr;
    }
    // The hero stands in the zone: the ring fired, the trigger reports every frame.
    void Stand(double seconds) {
        double end = Now() + seconds;
        while (Now() + 1e-9 < end) {
            Step();
            trigger->OnUpdate.Invoke();
        }
    }
    void StandFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            trigger->OnUpdate.Invoke();
        }
    }
    // Stands until the zone's point runs out; returns when that happened.
    double StandUntilMined() {
        double at = -1.0;
        engine::Subscription s = zone->OnMined.Subscribe([&] { at = Now(); });
        for (int i = 0; i < 600 && at < 0.0; ++i)
            StandFrames(1);
        s.Unsubscribe();
        return at;
    }
    void Enter() { circle->OnInteractedAction.Invoke(); }
    int Pending(ResourceType type) {
        for (const StackNotify& n : stack->ResourcesStackNotifies.stackNotifies) {
            if (n.ResourceType == type)
                return n.Count;
        }
        return 0;
    }
    int XP() { return Record().HeroData.XP; }

    engine::LogCapture log;
    PlayerController* hero = nullptr;
    ResourcesStack* stack = nullptr;
    HeroTools* tools = nullptr;
    engine::Joystick* joystick = nullptr;
    RoomPart* lockedPart = nullptr;
    DNAMiningZone* zone = nullptr;
    BarEventTrigger* trigger = nullptr;
    BarEventZoneCircle* circle = nullptr;
    DNAMining* mining = nullptr;
    std::vector<MiningPoint*> all;
    engine::Subscription flights;
    std::vector<Vec3> flightStarts;
    std::vector<ResourcePoolController::Callback> arrivals;
};

TEST_F(MiningTest, OneUnitPerHalfSecondAndTenXPWhenItsTokenArrives) {
    Build(2);
    mining->SetMiningPoint();
    MiningPoint* first = Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(zone->IsBusy);
    EXPECT_EQ(zone->capacity, 5);
    EXPECT_EQ(zone->transform().position(), first->transform().position());

    Enter();
    EXPECT_EQ(tools->CurrencyToolType, ToolType::Xbook);
    StandFrames(29);
    EXPECT_TRUE(arrivals.empty());
    StandFrames(2);  // 0.5 s, give or take the rounding of a frame
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(zone->capacity, 4);
    // Nothing is given before the token arrives.
    EXPECT_EQ(XP(), 0);
    EXPECT_EQ(Pending(ResourceType::DNA), 0);
    arrivals[0]();
    EXPECT_EQ(XP(), 10);
    EXPECT_EQ(Pending(ResourceType::DNA), 1);

    // Moving pauses the count; standing again resumes with the time already run, until the
    // ring has refilled and restarts the unit timer.
    double refilled = -1.0;
    engine::Subscription ring = circle->OnInteractedAction.Subscribe([&] { refilled = Now(); });
    StandFrames(18);  // 0.3 s of the next unit
    joystick->SetInput(engine::Vec2(0.f, 1.f));
    StandFrames(60);
    EXPECT_EQ(arrivals.size(), 1u);
    joystick->SetInput(engine::Vec2(0.f));
    StandFrames(10);
    EXPECT_EQ(arrivals.size(), 1u);
    StandFrames(3);  // 0.2 s more
    EXPECT_EQ(arrivals.size(), 2u);

    const double stopped = Now() - 13 * kFrame;
    // Three more units empty the point: the third 0.5 s after the ring refilled (0.5 s after
    // the stop), the fifth 1 s after that.
    double mined = StandUntilMined();
    ASSERT_GT(refilled, 0.0);
    EXPECT_NEAR(refilled - stopped, 0.5, 2 * kFrame);
    EXPECT_NEAR(mined - refilled, 1.5, 2 * kFrame);
    ASSERT_EQ(arrivals.size(), 5u);
    for (const Vec3& from : flightStarts)
        EXPECT_EQ(from, first->transform().position());  // the last one too
    EXPECT_EQ(tools->CurrencyToolType, ToolType::Hand);
    EXPECT_FALSE(zone->canMining);
    // The zone moved on to the other point with a full capacity; the first rests.
    MiningPoint* second = Current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(zone->IsBusy);
    EXPECT_EQ(zone->capacity, 5);
    EXPECT_EQ(zone->transform().position(), second->transform().position());
    EXPECT_TRUE(first->IsResting());
    // Standing on after the point ran out mines nothing until the ring fires again.
    Stand(1.0);
    EXPECT_EQ(arrivals.size(), 5u);
    for (size_t i = 1; i < arrivals.size(); ++i)
        arrivals[i]();
    EXPECT_EQ(XP(), 50);
    EXPECT_EQ(Pending(ResourceType::DNA), 5);
}

TEST_F(MiningTest, ASinglePointRestsFifteenSecondsWithTheZoneHidden) {
    Build(1);
    mining->SetMiningPoint();
    Enter();
    const double exhausted = StandUntilMined();
    ASSERT_EQ(arrivals.size(), 5u);
    EXPECT_FALSE(zone->IsBusy);
    EXPECT_TRUE(all[0]->IsResting());
    EXPECT_TRUE(all[0]->IsBusy());
    StepSeconds(15.0 - (Now() - exhausted) - 2 * kFrame);
    EXPECT_FALSE(zone->IsBusy);
    StepSeconds(4 * kFrame);
    EXPECT_TRUE(zone->IsBusy);
    EXPECT_EQ(Current(), all[0]);
    EXPECT_EQ(zone->capacity, 5);
    EXPECT_FALSE(all[0]->IsResting());
}

TEST_F(MiningTest, APointThatWasReleasedKeepsItsOwnRest) {
    // Two points used one after the other: when the first comes back, the second's rest
    // goes on from where it was instead of starting over.
    Build(2);
    mining->SetMiningPoint();
    MiningPoint* first = Current();
    Enter();
    const double firstExhausted = StandUntilMined();
    MiningPoint* second = Current();
    ASSERT_NE(second, first);
    Enter();
    const double secondExhausted = StandUntilMined();
    EXPECT_FALSE(zone->IsBusy);
    StepSeconds(firstExhausted + 15.0 - Now() + 3 * kFrame);
    EXPECT_EQ(Current(), first);  // the first is back
    EXPECT_TRUE(second->IsResting());
    StepSeconds(secondExhausted + 15.0 - Now() + 3 * kFrame);
    EXPECT_FALSE(second->IsResting());
}

TEST_F(MiningTest, PointsOfALockedPartAreSkippedUntilThePartOpens) {
    Build(2);
    LockPointZero();
    EXPECT_TRUE(all[0]->lockedPart());
    EXPECT_TRUE(all[0]->IsBusy());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(mining->GetFreeSpot(), all[1]);
        zone->Show(false);
        all[1]->parentZone = nullptr;
        mining->SetMiningPoint();
        EXPECT_EQ(Current(), all[1]);
    }
    // Exhausting the only usable point hides the zone.
    Enter();
    StandUntilMined();
    EXPECT_FALSE(zone->IsBusy);
    EXPECT_EQ(mining->GetFreeSpot(), nullptr);
    EXPECT_FALSE(mining->AvialableSpot());

    // Unlocking the part: once its piece has dropped in, the zone comes to its point.
    lockedPart->PartData->SetPartState(RoomState::Unlocked);
    lockedPart->Open();
    EXPECT_EQ(mining->GetFreeSpot(), all[0]);
    StepSeconds(0.5 + 2 * kFrame);
    EXPECT_TRUE(zone->IsBusy);
    EXPECT_EQ(Current(), all[0]);
}

TEST_F(MiningTest, FreeSpotsForMinionsAreRandomAmongUsablePointsIncludingTheZones) {
    Build(4);
    mining->SetMiningPoint();
    MiningPoint* under = Current();
    MiningPoint* resting = under == all[2] ? all[1] : all[2];
    resting->SetParent(nullptr);
    std::set<MiningPoint*> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(mining->GetFreeSpot());
    // Every usable point comes up, the one under the zone included; the resting one never.
    std::set<MiningPoint*> expected(all.begin(), all.end());
    expected.erase(resting);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.count(under), 1u);
}

}  // namespace
}  // namespace rooms_test
