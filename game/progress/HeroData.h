#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

// The hero's level and the experience gathered towards the next one. The level-up rule lives in
// PlayerStorage::AddXP, the only caller of AddXP and AddLevel.
class HeroData {
public:
    // Raised by AddXP with the amount added, and by AddLevel with 0.
    inline static engine::StaticEvent<int32_t> ChangedXP;
    // Raised by AddLevel, after ChangedXP(0).
    inline static engine::StaticEvent<> ChangedLevel;

    int32_t Level = 1;
    int32_t XP = 0;

    void AddXP(int32_t xp);
    void AddLevel(int32_t n);
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
