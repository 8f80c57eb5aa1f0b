/*
 * Checks which entry engine::FirstFree hands out as entries turn busy one by one, and when it
 * falls back on the given maker. One pool holds raw pointers with a null among them, the other
 * unique_ptrs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Pool.h"

namespace {

// Busy is told by a method here and by a plain field in WithField; FirstFree must read both.
struct WithMethod {
    bool busy = false;
    bool IsBusy() const { return busy; }
};
struct WithField {
    bool IsBusy = false;
};

// The first one that is not busy, past empty entries; one more is made only when all are busy.
TEST(PoolTest, FirstFreeSkipsTheBusyAndTheEmptyAndMakesOneOnlyWhenAllAreBusy) {
    WithMethod a{true}, b{false}, c{false}, made;
    std::vector<WithMethod*> pool{&a, nullptr, &b, &c};
    int makes = 0;
    auto make = [&] {
        ++makes;
        return &made;
    };
    EXPECT_EQ(engine::FirstFree(pool, make), &b);
    // Marked by hand, so the next call must pass over b and reach c.
    b.busy = true;
    EXPECT_EQ(engine::FirstFree(pool, make), &c);
    EXPECT_EQ(makes, 0);
    c.busy = true;
    EXPECT_EQ(engine::FirstFree(pool, make), &made);
    EXPECT_EQ(makes, 1);

    std::vector<std::unique_ptr<WithField>> owned;
    owned.push_back(std::make_unique<WithField>(WithField{true}));
    owned.push_back(std::make_unique<WithField>());
    WithField extra;
    EXPECT_EQ(engine::FirstFree(owned, [&] { return &extra; }), owned[1].get());
    owned[1]->IsBusy = true;
    EXPECT_EQ(engine::FirstFree(owned, [&] { return &extra; }), &extra);
}

}  // namespace
