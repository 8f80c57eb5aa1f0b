/*
 * Checks the list of pending resource amounts by itself, with the engine clock moved by hand in
 * steps of a sixtieth of a second. Adding merges amounts by type and renews the entry's time; an
 * entry becomes due once that time is more than 0.3 s old, and removing it makes the next one
 * available. Entries age against a static clock, so the fixture resets the engine's static state
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/time/Clock.h"
#include "game/resources/ResourcesStackNotify.h"

namespace {

class PendingListTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    void TearDown() override { engine::Statics::ResetAll(); }
    void Advance(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.2 s gives 12 frames, even if the float
        // product falls just below 12.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            engine::Clock::Advance(1.f / 60.f);
        }
    }
    ResourcesStackNotify list;
};

TEST_F(PendingListTest, AdditionsOfOneTypeFormOneEntryDueOnlyAfterAPause) {
    std::vector<std::pair<ResourceType, int>> added;
    list.AddedNotifyAction.Subscribe(
        [&](ResourceType t, int count) { added.emplace_back(t, count); });

    list.AddNotify(ResourceType::DNA, 3);
    Advance(0.2f);
    list.AddNotify(ResourceType::DNA, 4);
    ASSERT_EQ(list.stackNotifies.size(), 1u);
    EXPECT_EQ(list.stackNotifies[0].Count, 7);
    // The second addition moves the time to now; the time of the first one is not kept.
    EXPECT_FLOAT_EQ(list.stackNotifies[0].FirstTime, static_cast<float>(engine::Clock::time));
    // The event carries the amount just added, 4, and not the new sum of 7.
    EXPECT_EQ(added, (std::vector<std::pair<ResourceType, int>>{{ResourceType::DNA, 3},
                                                                {ResourceType::DNA, 4}}));

    // 0.3 s after the second addition is not yet "more than 0.3 s".
    Advance(0.25f);
    // Only 0.25 s have passed since the second addition but 0.45 s since the first, so an entry
    // that kept its first time would already be due.
    EXPECT_EQ(list.GetCompletedNotify(), nullptr);
    Advance(0.1f);
    ASSERT_NE(list.GetCompletedNotify(), nullptr);
    EXPECT_EQ(list.GetCompletedNotify()->Count, 7);
}

TEST_F(PendingListTest, FirstAddedTypeIsCompletedFirst) {
    list.AddNotify(ResourceType::Money, 10);
    list.AddNotify(ResourceType::DNA, 1);
    Advance(0.5f);
    // Both entries have the same age and are due, so their order in the list decides.
    ASSERT_NE(list.GetCompletedNotify(), nullptr);
    EXPECT_EQ(list.GetCompletedNotify()->ResourceType, ResourceType::Money);
    list.RemoveNotify(ResourceType::Money);
    ASSERT_NE(list.GetCompletedNotify(), nullptr);
    EXPECT_EQ(list.GetCompletedNotify()->ResourceType, ResourceType::DNA);
}

TEST_F(PendingListTest, ZeroAdditionCreatesOrRefreshesTheEntry) {
    int events = 0;
    int lastAmount = -1;
    list.AddedNotifyAction.Subscribe([&](ResourceType, int count) {
        ++events;
        lastAmount = count;
    });
    // A zero amount still makes an entry and raises the event, so a pending entry may have a count
    // of 0.
    list.AddNotify(ResourceType::Money, 0);
    ASSERT_NE(list.GetStackNotify(ResourceType::Money), nullptr);
    EXPECT_EQ(list.GetStackNotify(ResourceType::Money)->Count, 0);
    list.AddNotify(ResourceType::Money, 5);
    Advance(0.5f);
    // The entry of 5 was due after 0.5 s; adding zero keeps the 5 but starts its pause again.
    list.AddNotify(ResourceType::Money, 0);
    EXPECT_EQ(list.GetStackNotify(ResourceType::Money)->Count, 5);
    EXPECT_EQ(list.GetCompletedNotify(), nullptr) << "the zero addition moved the time";
    EXPECT_EQ(events, 3);
    EXPECT_EQ(lastAmount, 0);
}

TEST_F(PendingListTest, RemovingRaisesCompletedOnlyWhenTheListIsEmpty) {
    int completed = 0;
    list.CompletedNotifyAction.Subscribe([&] { ++completed; });
    list.AddNotify(ResourceType::Money, 1);
    list.AddNotify(ResourceType::DNA, 1);
    list.RemoveNotify(ResourceType::Money);
    EXPECT_EQ(completed, 0);
    list.RemoveNotify(ResourceType::DNA);
    EXPECT_EQ(completed, 1);
    // Absent type on an empty list: still raised.
    list.RemoveNotify(ResourceType::DNA);
    // The event depends on the list being empty after the call, not on something having been
    // removed, so subscribers must cope with repeats.
    EXPECT_EQ(completed, 2);
}

TEST_F(PendingListTest, CountInNotifySkipsExcludedTypes) {
    list.AddNotify(ResourceType::Money, 10);
    list.AddNotify(ResourceType::DNA, 3);
    struct Case {
        std::vector<ResourceType> excluded;
        int expected;
    };
    // The pending amounts are 10 and 3: an empty exclusion list gives 13, and excluding both types
    // gives 0.
    const std::vector<Case> cases = {
        {{}, 13},
        {{ResourceType::Money}, 3},
        {{ResourceType::DNA}, 10},
        {{ResourceType::Money, ResourceType::DNA}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.GetCountInNotify(c.excluded), c.expected);
}

TEST_F(PendingListTest, PendingTotalStopsAtTheLimitInsteadOfOverflowing) {
    list.AddNotify(ResourceType::Money, INT_MAX);
    list.AddNotify(ResourceType::Money, 5);
    list.AddNotify(ResourceType::DNA, INT_MAX);
    // The limit applies twice: within one entry, for INT_MAX + 5, and again in the sum over two
    // entries that are both full.
    EXPECT_EQ(list.GetStackNotify(ResourceType::Money)->Count, INT_MAX);
    EXPECT_EQ(list.GetCountInNotify({}), INT_MAX);
}

}  // namespace
