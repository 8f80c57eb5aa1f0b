#include <gtest/gtest.h>

#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// A union fighter at the origin whose detector has radius 4; enemies have body radius 0.5, so
// they touch the sphere once their centre is nearer than 4.5 and leave beyond 6.
class EnemiesDetectorTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        owner = MakeFighter<Bot>("Owner", TeamType::Union, Vec3(0.f), 4.f);
        owner->InitPerson();
        detector = owner->EnemiesDetector;
    }
    Bot* Enemy(const std::string& name, Vec3 at) {
        Bot* enemy = MakeFighter<Bot>(name, TeamType::Enemy, at, 0.1f);
        enemy->InitPerson();
        return enemy;
    }
    int Collected(const Bot* who) const {
        int n = 0;
        for (IPerson* p : detector->DetectedPersons())
            n += p == who ? 1 : 0;
        return n;
    }

    Bot* owner = nullptr;
    EnemiesDetector* detector = nullptr;
};

TEST_F(EnemiesDetectorTest, EntersAtTheRadiusAndLeavesOnlyBeyondOneAndAHalfRadii) {
    Bot* enemy = Enemy("Enemy", Vec3(8.f, 0.f, 0.f));
    Step(2);
    EXPECT_EQ(Collected(enemy), 0);
    EXPECT_FALSE(detector->Avialable());

    struct Move {
        float x;
        int collected;
        const char* why;
    } moves[] = {
        {4.4f, 1, "touches the sphere"},
        {5.9f, 1, "outside the sphere, inside 1.5 x radius: stays"},
        {6.0f, 1, "exactly at 1.5 x radius: stays"},
        {4.3f, 1, "back in: not duplicated"},
        {6.2f, 0, "beyond 1.5 x radius: dropped"},
        {5.0f, 0, "inside 1.5 x radius but not touching: not re-added"},
        {4.0f, 1, "touching again: collected again"},
    };
    for (const Move& m : moves) {
        enemy->transform().SetPosition(Vec3(m.x, 0.f, 0.f));
        Step(2);
        EXPECT_EQ(Collected(enemy), m.collected) << m.why;
    }
    EXPECT_TRUE(detector->Avialable());
}

TEST_F(EnemiesDetectorTest, TheDeadStopCountingAtOnceAndLeaveNextFrame) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(2);
    ASSERT_TRUE(detector->Avialable());
    enemy->HeroStats()->Damage(owner->HeroStats(), 1000);
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(Collected(enemy), 1);
    Step();
    EXPECT_EQ(Collected(enemy), 0);
}

TEST_F(EnemiesDetectorTest, NearestOfTheOtherTeamFirstCollectedWinsTiesAndStaleWhenNoneLeft) {
    Bot* first = Enemy("First", Vec3(3.f, 0.f, 0.f));
    Step(2);
    Bot* second = Enemy("Second", Vec3(-3.f, 0.f, 0.f));
    Bot* friendBot = MakeFighter<Bot>("Friend", TeamType::Union, Vec3(0.f, 0.f, 1.f), 0.1f);
    friendBot->InitPerson();
    Step(2);
    ASSERT_EQ(Collected(second), 1);
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), first) << "equal distance: the first";
    EXPECT_EQ(detector->GetNearPerson(Vec3(-1.f, 0.f, 0.f)), second);
    EXPECT_NEAR(detector->NearDistance(), 2.f, 1e-4f);

    // Both enemies walk away; only the friend (own team) stays collected.
    first->transform().SetPosition(Vec3(30.f, 0.f, 0.f));
    second->transform().SetPosition(Vec3(-30.f, 0.f, 0.f));
    Step(2);
    EXPECT_EQ(detector->DetectedPersons().size(), 2u) << "the owner and the friend";
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), second) << "the previous result";
}

TEST_F(EnemiesDetectorTest, ADestroyedPersonIsDroppedAndNeverHandedOut) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(2);
    ASSERT_EQ(detector->GetNearPerson(Vec3(0.f)), enemy);
    engine::Object::Destroy(&enemy->gameObject());
    Step(2);
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), nullptr);
}

TEST_F(EnemiesDetectorTest, SweepStartsOnceAndResumesAfterTheObjectReturns) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(2);
    detector->Init(owner);  // a second Init only sets the owner
    detector->gameObject().SetActive(false);
    detector->gameObject().SetActive(true);
    enemy->transform().SetPosition(Vec3(20.f, 0.f, 0.f));
    Step(2);
    EXPECT_EQ(Collected(enemy), 0);
}

}  // namespace
}  // namespace combat_test
