/*
 * Keeps resource counts in a short list that is searched linearly by type. Adding creates an item
 * when needed, and dropping lowers its count but leaves the item in place, so a count of 0 still
 * records that the resource was once added. Sums and additions saturate instead of wrapping.
 */
#include "game/progress/Inventory.h"

#include <algorithm>

#include "game/progress/SaturatingMath.h"

void Inventory::AddResource(ResourceType type, int32_t count) {
    if (InventoryItem* item = GetInventoryItem(type)) {
        // Count never goes below 0 and Total is never lowered, even for a negative amount.
        item->Count = std::max(0, SaturatingAdd(item->Count, count));
        if (count > 0)
            item->Total = SaturatingAdd(item->Total, count);
    } else {
        // A negative first amount still creates an item, with both numbers at 0, after which
        // WasResourceInInventory returns true.
        int32_t start = std::max(0, count);
        inventoryItems.push_back(std::make_unique<InventoryItem>(type, start, start));
    }
    // Listeners get the requested amount, not the applied one: adding -5 to a count of 3 leaves 0
    // but reports -5.
    AddedResource.Invoke(type, count);
}

bool Inventory::DropResource(ResourceType type, int32_t dropCount) {
    InventoryItem* item = GetInventoryItem(type);
    if (!item)
        return false;
    // Widening before the negation matters for the lowest int32 value, whose negative doesn't fit
    // in 32 bits. Dropping 5 from a count of 3 leaves 0 and still returns true.
    item->Count = std::max(0, SaturatingAdd(item->Count, -int64_t(dropCount)));
    return true;
}

int32_t Inventory::GetResourceCount(ResourceType type) const {
    const InventoryItem* item = GetInventoryItem(type);
    return item ? item->Count : 0;
}

int32_t Inventory::GetResourceTotalCount(ResourceType type) const {
    const InventoryItem* item = GetInventoryItem(type);
    return item ? item->Total : 0;
}

InventoryItem* Inventory::GetInventoryItem(ResourceType type) {
    for (auto& item : inventoryItems) {
        if (item->ResourceType == type)
            return item.get();
    }
    return nullptr;
}

const InventoryItem* Inventory::GetInventoryItem(ResourceType type) const {
    for (const auto& item : inventoryItems) {
        if (item->ResourceType == type)
            return item.get();
    }
    return nullptr;
}

bool Inventory::AvailableInInventory(ResourceType type) const {
    const InventoryItem* item = GetInventoryItem(type);
    return item && item->Count > 0;
}

bool Inventory::WasResourceInInventory(ResourceType type) const {
    return GetInventoryItem(type) != nullptr;
}

int32_t Inventory::GetResourceCountByTypes(std::span<const ResourceType> types) {
    resultCount = 0;
    // Walking the items rather than the requested types means a type listed twice is counted once.
    for (const auto& item : inventoryItems) {
        if (std::find(types.begin(), types.end(), item->ResourceType) != types.end()) {
            resultCount = SaturatingAdd(resultCount, item->Count);
        }
    }
    return resultCount;
}

ResourceType Inventory::GetDropResourceType(std::span<const ResourceType> types) const {
    // The order of the list is the priority: an earlier type is chosen even when a later one has a
    // larger count.
    for (ResourceType type : types) {
        if (GetResourceCount(type) > 0)
            return type;
    }
    // Money is also the answer when nothing is held, so a caller that must tell the two cases
    // apart has to check the count.
    return ResourceType::Money;
}

int32_t Inventory::LoadSize() const {
    int32_t sum = 0;
    for (const auto& item : inventoryItems)
        sum = SaturatingAdd(sum, item->Count);
    return sum;
}

bool Inventory::IsEmpty() const {
    // Counts are tested instead of the list's size, because items dropped to 0 stay in the list.
    for (const auto& item : inventoryItems) {
        if (item->Count > 0)
            return false;
    }
    return true;
}
