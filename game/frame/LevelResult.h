#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// How a battle level ended.
// The integer values are fixed for good: never renumber them.
enum class LevelResult : int32_t {
    Win = 0,
    Lose = 1,
};

template <>
struct EnumNames<LevelResult> {
    static constexpr std::array entries{
        std::pair{LevelResult::Win, "Win"},
        std::pair{LevelResult::Lose, "Lose"},
    };
};
