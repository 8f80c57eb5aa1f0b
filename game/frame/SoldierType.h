#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Soldier kinds. Soldier refers to it as Soldier::SoldierType.
// The integer values are fixed for good: never renumber them.
enum class SoldierType : int32_t {
    Riflier = 0,
};

template <>
struct EnumNames<SoldierType> {
    static constexpr std::array entries{
        std::pair{SoldierType::Riflier, "Riflier"},
    };
};
