#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Looks of a body. MutantMaterialsPreset refers to it as MutantMaterialsPreset::MaterialType.
// The integer values are fixed for good: never renumber them.
enum class MaterialType : int32_t {
    Red = 0,
    Dead = 1,
};

template <>
struct EnumNames<MaterialType> {
    static constexpr std::array entries{
        std::pair{MaterialType::Red, "Red"},
        std::pair{MaterialType::Dead, "Dead"},
    };
};
