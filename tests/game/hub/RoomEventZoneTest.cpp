/*
 * Checks the label of a room zone: which of its two containers is shown, and how its price text
 * counts from the old number to the new one. Each test builds a zone, calls the label directly and
 * reads the texts and active flags back, stepping the scene where the count needs time.
 */
#include <set>
#include <string>

#include "ZonesFixture.h"

namespace zones_test {
namespace {

using RoomEventZoneTest = ZonesTest;

TEST_F(RoomEventZoneTest, ConfigShowsThePriceOrTheLevelLock) {
    ZoneParts z = BuildZone(Vec3(5.f, 0.f, 5.f));
    z.labelZone->Config("icon_money", "Laboratory", 3, true);
    EXPECT_EQ(z.icon->sprite, "icon_money");
    EXPECT_EQ(z.titleText->text, "Laboratory");
    EXPECT_EQ(z.lockText->text, "Level 3");
    EXPECT_TRUE(z.labelZone->levelLockContainer->gameObject().activeSelf());
    EXPECT_FALSE(z.labelZone->priceContainer->gameObject().activeSelf());
    z.labelZone->Config("icon_dna", "NEW PART", 3, false);
    EXPECT_FALSE(z.labelZone->levelLockContainer->gameObject().activeSelf());
    EXPECT_TRUE(z.labelZone->priceContainer->gameObject().activeSelf());
}

TEST_F(RoomEventZoneTest, SetPriceCountsThroughEveryIntegerInThreeTenths) {
    ZoneParts z = BuildZone(Vec3(5.f, 0.f, 5.f));
    z.priceText->text = "550";
    z.labelZone->SetPrice(540);
    std::set<int> seen;
    // Ten units over 18 steps is about 0.56 a step at an even pace, less than one, so no whole
    // number between 550 and 540 is skipped.
    for (int i = 0; i < 18; ++i) {
        Step();
        seen.insert(std::stoi(z.priceText->text));
    }
    EXPECT_EQ(z.priceText->text, "540");
    for (int v = 541; v < 550; ++v)
        EXPECT_TRUE(seen.count(v)) << v;
    // The punch: up to 1.2 and back to 1.
    EXPECT_NEAR(z.priceText->transform().localScale().x, 1.f, 1e-4f);
    // A new price stops the running count and starts from what is shown.
    z.labelZone->SetPrice(100);
    // Three steps leave the count towards 100 unfinished. Were it still running beside the new
    // one, it could write its own value over the 90 expected below.
    Step(3);
    z.labelZone->SetPrice(90);
    Step(18);
    EXPECT_EQ(z.priceText->text, "90");
}

}  // namespace
}  // namespace zones_test
