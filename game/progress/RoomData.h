#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/RoomState.h"
#include "game/frame/RoomType.h"
#include "game/progress/CollectedResource.h"
#include "game/progress/RoomPartData.h"

// One room of the hub: which room, bought or not, its upgrade level, what has been paid towards
// its next purchase, and its parts (in the order they were first looked up).
class RoomData {
public:
    using State = ::RoomState;
    using RoomType = ::RoomType;

    RoomData() = default;
    explicit RoomData(RoomType type) : Type(type) {}

    RoomType Type = RoomType::Laboratory;
    State RoomState = State::Locked;
    int32_t Level = 1;
    CollectedResources collectedResources;
    std::vector<std::unique_ptr<RoomPartData>> roomParts;

    void SetRoomState(State state) { RoomState = state; }
    void AddLevel(int32_t n);
    // Lookup-or-create: a part of a new index is appended locked.
    RoomPartData& GetRoomPart(int32_t index);
    CollectedResource& GetCollectedResource(ResourceType type);
    void ClearCollected() { collectedResources.clear(); }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
