/*
 * Raises a room's level without overflow, and finds its parts and paid-in resources, adding an
 * entry on the first request.
 */
#include "game/progress/RoomData.h"

#include "game/progress/SaturatingMath.h"

void RoomData::AddLevel(int32_t n) {
    Level = SaturatingAdd(Level, n);
}

RoomPartData& RoomData::GetRoomPart(int32_t index) {
    for (auto& part : roomParts) {
        if (part->PartIndex == index)
            return *part;
    }
    // Each part has its own heap allocation, so references returned earlier stay valid when the
    // vector grows.
    roomParts.push_back(std::make_unique<RoomPartData>(index));
    return *roomParts.back();
}

CollectedResource& RoomData::GetCollectedResource(ResourceType type) {
    return GetOrAddCollectedResource(collectedResources, type);
}
