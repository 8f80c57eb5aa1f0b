/*
 * An inventory holds one item per resource type, with the count now in hand and the total ever
 * gained, and these tests pin down how adding, dropping and clearing move the two. Adding raises
 * both and fires AddedResource, while dropping lowers the count alone and leaves the item in
 * place. That is why a type can be known to the inventory and yet not be available. The last test
 * covers the limits, where amounts are clamped and do not wrap round.
 */
#include "game/progress/Inventory.h"

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Item = std::tuple<ResourceType, int32_t, int32_t>;

// Copies the items into plain tuples of type, count and total, so a whole inventory can be
// compared at once, including the order of its items.
std::vector<Item> Items(const Inventory& inventory) {
    std::vector<Item> items;
    for (const auto& i : inventory.inventoryItems)
        items.emplace_back(i->ResourceType, i->Count, i->Total);
    return items;
}

TEST(InventoryTest, AddAndDropKeepOneItemPerTypeWithCountAndTotal) {
    Inventory inventory;
    std::vector<std::pair<ResourceType, int32_t>> added;
    auto subscription = inventory.AddedResource.Subscribe(
        [&](ResourceType type, int32_t count) { added.emplace_back(type, count); });

    inventory.AddResource(ResourceType::Money, 25);
    EXPECT_EQ(Items(inventory), (std::vector<Item>{{ResourceType::Money, 25, 25}}));
    inventory.AddResource(ResourceType::Money, 10);
    EXPECT_EQ(Items(inventory), (std::vector<Item>{{ResourceType::Money, 35, 35}}));

    // Asking for more than there is still succeeds: the count goes from 35 to 0, not to -15, and
    // the total stays at 35.
    EXPECT_TRUE(inventory.DropResource(ResourceType::Money, 50));
    EXPECT_EQ(Items(inventory), (std::vector<Item>{{ResourceType::Money, 0, 35}}));
    // A type that was never added gives false, and the failed drop does not create an item for it.
    EXPECT_FALSE(inventory.DropResource(ResourceType::DNA, 1));
    EXPECT_EQ(inventory.inventoryItems.size(), 1u);

    inventory.AddResource(ResourceType::DNA, 3);
    inventory.AddResource(ResourceType::Money, 2);
    // Money is refilled from 0 to 2 and its total grows from 35 to 37. It keeps its first place
    // because the emptied item was reused.
    EXPECT_EQ(Items(inventory),
              (std::vector<Item>{{ResourceType::Money, 2, 37}, {ResourceType::DNA, 3, 3}}));
    // Only the four adds are listed, each with its own amount and not the new count. Drops do not
    // fire this event.
    EXPECT_EQ(added, (std::vector<std::pair<ResourceType, int32_t>>{{ResourceType::Money, 25},
                                                                    {ResourceType::Money, 10},
                                                                    {ResourceType::DNA, 3},
                                                                    {ResourceType::Money, 2}}));
    // Items keep their address while more are added (components hold pointers to them).
    const InventoryItem* money = inventory.GetInventoryItem(ResourceType::Money);
    inventory.AddResource(ResourceType::DNA, 1);
    EXPECT_EQ(inventory.GetInventoryItem(ResourceType::Money), money);
}

TEST(InventoryTest, QueriesOnPresentEmptyAndMissingItems) {
    Inventory inventory;
    EXPECT_TRUE(inventory.IsEmpty());
    EXPECT_EQ(inventory.GetResourceCount(ResourceType::DNA), 0);
    EXPECT_EQ(inventory.GetResourceTotalCount(ResourceType::DNA), 0);
    EXPECT_EQ(inventory.GetInventoryItem(ResourceType::DNA), nullptr);

    inventory.AddResource(ResourceType::DNA, 4);
    inventory.DropResource(ResourceType::DNA, 4);  // DNA item with count 0
    inventory.AddResource(ResourceType::Money, 5);

    // An item with count 0 still answers that the resource was once here, while availability needs
    // a count above 0.
    EXPECT_TRUE(inventory.WasResourceInInventory(ResourceType::DNA));
    EXPECT_FALSE(inventory.AvailableInInventory(ResourceType::DNA));
    EXPECT_TRUE(inventory.AvailableInInventory(ResourceType::Money));
    EXPECT_EQ(inventory.GetResourceTotalCount(ResourceType::DNA), 4);
    EXPECT_FALSE(inventory.IsEmpty());
    EXPECT_EQ(inventory.LoadSize(), 5);

    // The types are tried in the order given and the first with something left is chosen. DNA is
    // at 0 here, so Money is the answer; once DNA has 2 again, DNA wins.
    EXPECT_EQ(inventory.GetDropResourceType({ResourceType::DNA, ResourceType::Money}),
              ResourceType::Money);
    // A type listed twice is counted once: 5, not 10.
    EXPECT_EQ(inventory.GetResourceCountByTypes({ResourceType::Money, ResourceType::Money}), 5);
    inventory.AddResource(ResourceType::DNA, 2);
    EXPECT_EQ(inventory.GetDropResourceType({ResourceType::DNA, ResourceType::Money}),
              ResourceType::DNA);
    EXPECT_EQ(inventory.GetResourceCountByTypes({ResourceType::DNA, ResourceType::Money}), 7);
    EXPECT_EQ(inventory.GetResourceCountByTypes({}), 0);

    inventory.DropResource(ResourceType::Money, 5);
    inventory.DropResource(ResourceType::DNA, 2);
    EXPECT_TRUE(inventory.IsEmpty());
    // With both types at 0 the call still returns a type, so its result does not prove that
    // anything is left to drop.
    EXPECT_EQ(inventory.GetDropResourceType({ResourceType::DNA, ResourceType::Money}),
              ResourceType::Money);

    // Unlike dropping down to 0, clearing removes the items themselves, and with them the memory
    // of what was once held.
    inventory.Clear();
    EXPECT_TRUE(inventory.inventoryItems.empty());
    EXPECT_FALSE(inventory.WasResourceInInventory(ResourceType::Money));
}

TEST(InventoryTest, CountsStayWithinTheirBounds) {
    Inventory inventory;
    inventory.AddResource(ResourceType::Money, INT32_MAX - 1);
    inventory.AddResource(ResourceType::Money, 10);  // saturates instead of wrapping negative
    EXPECT_EQ(inventory.GetResourceCount(ResourceType::Money), INT32_MAX);
    EXPECT_EQ(inventory.GetResourceTotalCount(ResourceType::Money), INT32_MAX);
    inventory.AddResource(ResourceType::DNA, 5);
    // The sum over all items is capped too: a full count of Money plus 5 DNA stays at INT32_MAX.
    EXPECT_EQ(inventory.LoadSize(), INT32_MAX);

    // A negative amount never takes a count below 0 nor lowers the total.
    inventory.AddResource(ResourceType::DNA, -8);
    // 5 - 8 would be -3, so the count stops at 0. The total keeps its 5, because it records gains.
    EXPECT_EQ(inventory.GetResourceCount(ResourceType::DNA), 0);
    EXPECT_EQ(inventory.GetResourceTotalCount(ResourceType::DNA), 5);
    // Dropping from an item that is already empty still returns true. The result tells whether the
    // item exists, not whether anything was taken.
    EXPECT_TRUE(inventory.DropResource(ResourceType::DNA, INT32_MAX));
    EXPECT_EQ(inventory.GetResourceCount(ResourceType::DNA), 0);

    // A first amount below 0 makes an empty item; the event still reports what was asked.
    Inventory fresh;
    std::vector<int32_t> added;
    // Declared after the inventory and the vector, so it is destroyed before both of them.
    engine::Subscriptions subs;
    subs.Add(fresh.AddedResource, [&](ResourceType, int32_t n) { added.push_back(n); });
    fresh.AddResource(ResourceType::Money, -3);
    ASSERT_NE(fresh.GetInventoryItem(ResourceType::Money), nullptr);
    EXPECT_EQ(fresh.GetResourceCount(ResourceType::Money), 0);
    EXPECT_EQ(fresh.GetResourceTotalCount(ResourceType::Money), 0);
    EXPECT_FALSE(fresh.AvailableInInventory(ResourceType::Money));
    fresh.AddResource(ResourceType::Money, 4);
    // The refused -3 leaves no debt behind: adding 4 gives 4, not 1.
    EXPECT_EQ(fresh.GetResourceCount(ResourceType::Money), 4);
    EXPECT_EQ(fresh.GetResourceTotalCount(ResourceType::Money), 4);
    EXPECT_EQ(added, (std::vector<int32_t>{-3, 4}));
}

}  // namespace
