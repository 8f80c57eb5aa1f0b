/*
 * Checks that Shuffle moves each item away from its starting place, works on the caller's own list
 * and repeats its order for a given random seed. Results are random, so the properties are tested
 * over many rounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/math/Random.h"
#include "game/frame/DependencyContainer.h"

namespace {

TEST(ShuffleTest, EveryItemLeavesItsPlace) {
    engine::Statics::ResetAll();
    std::vector<int> empty;
    EXPECT_TRUE(DependencyContainer::Shuffle(empty).empty());
    // A single item has nowhere else to go and is the exception to the rule.
    std::vector<int> one{7};
    EXPECT_EQ(DependencyContainer::Shuffle(one), std::vector<int>{7});
    for (int round = 0; round < 50; ++round) {
        std::vector<int> two{1, 2};
        EXPECT_EQ(DependencyContainer::Shuffle(two), (std::vector<int>{2, 1}));
    }
    // Three items: only the two cyclic rotations, and both of them occur.
    std::set<std::vector<int>> seen;
    // If both rotations are equally likely, 200 rounds miss one of them with a chance of 2 to the
    // power -199.
    for (int round = 0; round < 200; ++round) {
        std::vector<int> three{0, 1, 2};
        seen.insert(DependencyContainer::Shuffle(three));
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}}));
    // Longer lists: a permutation with no fixed point, and the same list comes back.
    for (int round = 0; round < 100; ++round) {
        std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
        std::vector<int>& result = DependencyContainer::Shuffle(items);
        EXPECT_EQ(&result, &items);
        std::set<int> values(items.begin(), items.end());
        // A duplicated item would make the set smaller than 8.
        EXPECT_EQ(values.size(), 8u);
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(items[i], i);
    }
}

TEST(ShuffleTest, SameSeedSameOrder) {
    auto run = [] {
        engine::Random::Seed(42);
        std::vector<int> items{0, 1, 2, 3, 4, 5};
        // The lambda returns a copy, not a reference to its local list, because a plain auto
        // return type drops the reference.
        return DependencyContainer::Shuffle(items);
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
