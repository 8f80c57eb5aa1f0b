#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The lines of a level's result. LevelTracker refers to it as LevelTracker::ResultReward.
// The integer values are fixed for good: never renumber them.
enum class ResultReward : int32_t {
    Money = 0,
    XP = 1,
    Level = 2,
};

template <>
struct EnumNames<ResultReward> {
    static constexpr std::array entries{
        std::pair{ResultReward::Money, "Money"},
        std::pair{ResultReward::XP, "XP"},
        std::pair{ResultReward::Level, "Level"},
    };
};
