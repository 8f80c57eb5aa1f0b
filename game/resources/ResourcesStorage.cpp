/*
 * Looks up catalogue entries by type; pointers hold until the list changes.
 */
#include "game/resources/ResourcesStorage.h"

const Resource* PrestResources::GetResource(ResourceType resourceType) const {
    for (const Resource& entry : resources) {
        if (entry.ResourceType == resourceType)
            return &entry;
    }
    return nullptr;
}
