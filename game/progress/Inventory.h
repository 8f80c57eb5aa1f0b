#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/frame/ResourceType.h"

// What is held of one resource now, and how much of it was ever added.
class InventoryItem {
public:
    InventoryItem() = default;
    InventoryItem(::ResourceType type, int32_t count, int32_t total)
        : ResourceType(type), Count(count), Total(total) {}

    ::ResourceType ResourceType = ::ResourceType::Money;
    int32_t Count = 0;  // never below 0
    int32_t Total = 0;  // never lowered
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};

// A small list of resource counts: the player's (inside the save record) or a minion's load.
// At most one item per resource type, in the order the types were first added; items are only
// ever removed all at once by Clear().
class Inventory {
public:
    Inventory() = default;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Raised by every AddResource with the type and the amount added.
    engine::Event<ResourceType, int32_t> AddedResource;

    std::vector<std::unique_ptr<InventoryItem>> inventoryItems;

    void AddResource(ResourceType type, int32_t count);
    // Takes up to dropCount (the count stops at 0); false when there is no item of that type.
    bool DropResource(ResourceType type, int32_t dropCount);
    int32_t GetResourceCount(ResourceType type) const;
    int32_t GetResourceTotalCount(ResourceType type) const;
    InventoryItem* GetInventoryItem(ResourceType type);
    const InventoryItem* GetInventoryItem(ResourceType type) const;
    bool AvailableInInventory(ResourceType type) const;
    bool WasResourceInInventory(ResourceType type) const;
    // Sum of the counts of the items whose type is listed (each item once).
    int32_t GetResourceCountByTypes(std::span<const ResourceType> types);
    int32_t GetResourceCountByTypes(std::initializer_list<ResourceType> types) {
        return GetResourceCountByTypes(std::span<const ResourceType>(types.begin(), types.size()));
    }
    // The first listed type whose count is above 0; Money when none is.
    ResourceType GetDropResourceType(std::span<const ResourceType> types) const;
    ResourceType GetDropResourceType(std::initializer_list<ResourceType> types) const {
        return GetDropResourceType(std::span<const ResourceType>(types.begin(), types.size()));
    }
    // Sum of the counts of all items.
    int32_t LoadSize() const;
    bool IsEmpty() const;
    void Clear() { inventoryItems.clear(); }

    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;

private:
    int32_t resultCount = 0;
};
