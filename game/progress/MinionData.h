#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/frame/RoomType.h"
#include "game/progress/CollectedResource.h"

// The minions hired for one room: how many, their level, and what has been paid towards the
// next one.
class MinionData {
public:
    // Raised by AddCount.
    inline static engine::StaticEvent<> OnAddedMinion;

    MinionData() = default;
    explicit MinionData(::RoomType room) : RoomType(room) {}

    ::RoomType RoomType = ::RoomType::Laboratory;
    int32_t MinionCount = 0;
    int32_t MinionLevel = 1;
    CollectedResources collectedResources;

    void AddCount(int32_t n);
    void AddLevel(int32_t n);
    // The most minions a room holds.
    static constexpr int32_t MaxCount = 2;

    // More minions can be hired while fewer than two are.
    bool AvialableUpgrade() const { return MinionCount < MaxCount; }
    CollectedResource& GetCollectedResource(ResourceType type);
    void ClearCollected() { collectedResources.clear(); }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
