#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Where the hero is. Stored in the save record.
// The integer values are fixed for good: never renumber them.
enum class WorldType : int32_t {
    Hub = 0,
    World_01 = 1,
    World_02 = 2,
};

template <>
struct EnumNames<WorldType> {
    static constexpr std::array entries{
        std::pair{WorldType::Hub, "Hub"},
        std::pair{WorldType::World_01, "World_01"},
        std::pair{WorldType::World_02, "World_02"},
    };
};
