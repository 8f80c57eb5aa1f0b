/*
 * Finds what has been paid towards a room part, by resource type.
 */
#include "game/progress/RoomPartData.h"

CollectedResource& RoomPartData::GetCollectedResource(ResourceType type) {
    return GetOrAddCollectedResource(collectedResources, type);
}
