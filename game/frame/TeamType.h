#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The side of a combatant. IPerson refers to it as IPerson::TeamType.
// The integer values are fixed for good: never renumber them.
enum class TeamType : int32_t {
    Union = 0,
    Enemy = 1,
};

template <>
struct EnumNames<TeamType> {
    static constexpr std::array entries{
        std::pair{TeamType::Union, "Union"},
        std::pair{TeamType::Enemy, "Enemy"},
    };
};
