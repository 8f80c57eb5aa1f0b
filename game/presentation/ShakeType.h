#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The camera shakes of the scene's profile. The integer values are fixed for good.
enum class ShakeType : int32_t {
    InAim = 0,
    Damaged = 1,
    TurrelShoot = 2,
};

template <>
struct EnumNames<ShakeType> {
    static constexpr std::array entries{
        std::pair{ShakeType::InAim, "InAim"},
        std::pair{ShakeType::Damaged, "Damaged"},
        std::pair{ShakeType::TurrelShoot, "TurrelShoot"},
    };
};
