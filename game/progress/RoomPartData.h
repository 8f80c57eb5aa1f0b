#pragma once

#include <cstdint>
#include <string>

#include "game/frame/RoomState.h"
#include "game/progress/CollectedResource.h"

// One part of a room: bought or not, and what has been paid towards it.
class RoomPartData {
public:
    RoomPartData() = default;
    explicit RoomPartData(int32_t index) : PartIndex(index) {}

    int32_t PartIndex = 0;
    RoomState PartState = RoomState::Locked;
    CollectedResources collectedResources;

    void SetPartState(RoomState state) { PartState = state; }
    CollectedResource& GetCollectedResource(ResourceType type);
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
