/*
 * Adds payments with saturation and finds entries by linear search. Entries are heap-allocated, so
 * a returned reference survives later growth of the list.
 */
#include "game/progress/CollectedResource.h"

#include "game/progress/SaturatingMath.h"

void CollectedResource::Add(int32_t n) {
    Count = SaturatingAdd(Count, n);
}

CollectedResource& GetOrAddCollectedResource(CollectedResources& list, ResourceType type) {
    for (auto& entry : list) {
        if (entry->ResourceType == type)
            return *entry;
    }
    list.push_back(std::make_unique<CollectedResource>(type, 0));
    return *list.back();
}
