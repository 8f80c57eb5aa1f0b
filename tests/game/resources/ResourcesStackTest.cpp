/*
 * Follows resource amounts from the hero's pending list to the player's inventory and to the
 * floating number shown over the hero. An addition starts or restarts a timed check; when an entry
 * has rested long enough it is credited, removed from the list and shown, and further due types
 * follow one at a time. Until then the amount exists only as pending. Delays are measured in game
 * time, with small margins because credits can be seen only after whole frames.
 */
#include <string>

#include "game/progress/PlayerDataJson.h"
#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

class ResourcesStackTest : public ResourcesTest {
protected:
    ResourcesStackNotify& Pending() { return stack->ResourcesStackNotifies; }
    // Steps until the inventory holds `count` of the type; returns the game time then, or -1.
    double StepUntilCredited(ResourceType type, int count, float limit = 5.f) {
        // The count is read after each step, so the result is the time of the first frame with the
        // credit. The default limit of 5 s is 300 steps, and the -1 on failure is why callers
        // assert a time above 0.
        for (int i = 0; i < static_cast<int>(limit * 60.f); ++i) {
            Step();
            if (Credited(type) >= count)
                return Now();
        }
        return -1.0;
    }
};

TEST_F(ResourcesStackTest, CreditsAPausedTypeWithAFloatingNumber) {
    Step();
    const double added = Now();
    Pending().AddNotify(ResourceType::Money, 10);

    // Nothing reaches the inventory during the first 0.3 s.
    StepSeconds(0.28f);
    EXPECT_EQ(Credited(ResourceType::Money), 0);
    EXPECT_EQ(ShowingLabels(), 0);

    const double credited = StepUntilCredited(ResourceType::Money, 10);
    ASSERT_GT(credited, 0.0);
    EXPECT_GE(credited - added, 0.3 - 1e-4);
    // An entry is due only when more than 0.3 s old, so a check right at 0.3 s can still find it
    // too young. The upper bound leaves room for a second wait of 0.3 s, one frame and rounding.
    EXPECT_LE(credited - added, 0.6 + 1.0 / 60.0 + 1e-4);
    EXPECT_EQ(Credited(ResourceType::Money), 10);
    EXPECT_TRUE(Pending().stackNotifies.empty());

    ASSERT_EQ(ShowingLabels(), 1);
    HitPoints::HitPointObject* label = LastShownLabel();
    EXPECT_EQ(label->TextMesh()->text, "+10");
    EXPECT_EQ(label->iconHit->sprite, "icon_money");
    EXPECT_TRUE(label->iconHit->enabled());
    EXPECT_EQ(label->TextMesh()->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
    // Over the hero: hero + (0, 1, 0) + a point of the unit sphere.
    const Vec3 offset =
        label->transform().position() - (hero->transform().position() + Vec3(0, 1, 0));
    EXPECT_LE(glm::length(offset), 1.f + 1e-4f);

    // Credited once only.
    StepSeconds(2.f);
    EXPECT_EQ(Credited(ResourceType::Money), 10);
}

TEST_F(ResourcesStackTest, SecondTypeDueTogetherFollowsNinetyHundredthsLater) {
    Step();
    Pending().AddNotify(ResourceType::Money, 10);
    Pending().AddNotify(ResourceType::DNA, 1);
    const double money = StepUntilCredited(ResourceType::Money, 10);
    ASSERT_GT(money, 0.0);
    EXPECT_EQ(Credited(ResourceType::DNA), 0) << "Money, added first, is credited first";
    const double dna = StepUntilCredited(ResourceType::DNA, 1);
    ASSERT_GT(dna, 0.0);
    // The gap of 0.9 s is 54 frames; one and a half frames of tolerance cover the frame in which
    // each credit is noticed.
    EXPECT_NEAR(dna - money, 0.9, 1.5 / 60.0);
}

TEST_F(ResourcesStackTest, SteadyAdditionsAreCreditedOnlyAfterTheyStop) {
    Step();
    // Each gap of 0.2 s is shorter than the pause of 0.3 s, so the entry never becomes due during
    // these two seconds and grows to 10.
    for (int i = 0; i < 10; ++i) {
        Pending().AddNotify(ResourceType::DNA, 1);
        StepSeconds(0.2f);
        EXPECT_EQ(Credited(ResourceType::DNA), 0) << "after addition " << i + 1;
    }
    const double credited = StepUntilCredited(ResourceType::DNA, 10);
    ASSERT_GT(credited, 0.0);
    EXPECT_EQ(Credited(ResourceType::DNA), 10);
    ASSERT_EQ(ShowingLabels(), 1) << "one floating number for the whole sum";
    EXPECT_EQ(LastShownLabel()->TextMesh()->text, "+10");
}

TEST_F(ResourcesStackTest, AnAdditionOfAnotherTypeRestartsTheCheck) {
    Step();
    Pending().AddNotify(ResourceType::DNA, 2);
    // The DNA entry is 0.2 s old when Money arrives. Without a restart it could be credited about
    // 0.1 s later, which the bound of 0.3 s after Money rules out.
    StepSeconds(0.2f);
    const double moneyAdded = Now();
    Pending().AddNotify(ResourceType::Money, 1);
    const double dna = StepUntilCredited(ResourceType::DNA, 2);
    ASSERT_GT(dna, 0.0);
    EXPECT_GE(dna - moneyAdded, 0.3 - 1e-4) << "the DNA credit waits for the restarted check";
}

TEST_F(ResourcesStackTest, PendingAmountsCanNeitherBeSpentNorAreSaved) {
    Step();
    Pending().AddNotify(ResourceType::DNA, 3);
    Step();
    Inventory& inventory = playerStorage.ConcretePlayerData()->Inventory;
    EXPECT_EQ(inventory.GetResourceCount(ResourceType::DNA), 0);
    // Three units are pending, but spending looks at the inventory alone, which holds none, so the
    // drop is refused.
    EXPECT_FALSE(inventory.DropResource(ResourceType::DNA, 3));
    const std::string saved = PlayerDataJson::ToJson(*playerStorage.ConcretePlayerData());
    // Reading the text back shows what a saved game would really restore, whatever the layout of
    // the JSON.
    PlayerDataParseResult reread = PlayerDataJson::Parse(saved);
    ASSERT_TRUE(reread.data);
    EXPECT_EQ(reread.data->Inventory.GetResourceCount(ResourceType::DNA), 0);
    // Neither the refused drop nor the saving has used up the pending amount.
    EXPECT_EQ(Pending().GetStackNotify(ResourceType::DNA)->Count, 3);
}

TEST_F(ResourcesStackTest, PendingSurvivesAnInactiveHeroAndIsCreditedAfterTheNextAddition) {
    Step();
    Pending().AddNotify(ResourceType::DNA, 3);
    // Deactivating the hero stops the check but leaves the entry in the list.
    hero->SetActive(false);
    StepSeconds(2.f);
    EXPECT_EQ(Credited(ResourceType::DNA), 0);
    hero->SetActive(true);
    StepSeconds(1.f);
    EXPECT_EQ(Credited(ResourceType::DNA), 0) << "nothing restarts the check by itself";
    // An addition of another type is enough to restart the check. DNA is first in the list, so it
    // is credited before Money.
    Pending().AddNotify(ResourceType::Money, 1);
    ASSERT_GT(StepUntilCredited(ResourceType::DNA, 3), 0.0);
    ASSERT_GT(StepUntilCredited(ResourceType::Money, 1), 0.0);
}

TEST_F(ResourcesStackTest, NothingIsLostBeforeTheRecordIsLoaded) {
    playerStorage.SetConcretePlayerData(nullptr);
    Step();
    Pending().AddNotify(ResourceType::Money, 4);
    StepSeconds(2.f);
    // With no record to credit, the due entry must stay in the list; removing it first would lose
    // the four units.
    ASSERT_NE(Pending().GetStackNotify(ResourceType::Money), nullptr);
    EXPECT_EQ(Pending().GetStackNotify(ResourceType::Money)->Count, 4);
    // No further addition is made here, unlike after an inactive hero: the check is still going
    // and credits the entry once a record exists.
    playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
    ASSERT_GT(StepUntilCredited(ResourceType::Money, 4), 0.0);
}

}  // namespace
}  // namespace resources_test
