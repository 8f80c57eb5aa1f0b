#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/frame/WorldType.h"

// Battle progress: the level within the current world, the levels reached over all worlds, and
// the current battle world.
class BattleZoneData {
public:
    // Raised by Add.
    inline static engine::StaticEvent<> OnAddLevel;

    int32_t Level = 1;
    int32_t TotalLevel = 1;
    ::WorldType WorldType = ::WorldType::World_01;

    // A battle level was won: both counters go up by one.
    void Add();
    void SetLevel(int32_t level) { Level = level; }
    void SetWorld(::WorldType world) { WorldType = world; }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
