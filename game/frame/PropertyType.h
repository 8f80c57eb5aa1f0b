#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The upgradable properties of the hero. Stored in the save record.
// The integer values are fixed for good: never renumber them.
enum class PropertyType : int32_t {
    Force = 0,
    Speed = 1,
    Health = 2,
    Level = 3,
};

template <>
struct EnumNames<PropertyType> {
    static constexpr std::array entries{
        std::pair{PropertyType::Force, "Force"},
        std::pair{PropertyType::Speed, "Speed"},
        std::pair{PropertyType::Health, "Health"},
        std::pair{PropertyType::Level, "Level"},
    };
};
