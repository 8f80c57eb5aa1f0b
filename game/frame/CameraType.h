#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The game's two virtual cameras.
// The integer values are fixed for good: never renumber them.
enum class CameraType : int32_t {
    GameCamera = 0,
    BattleCamera = 1,
};

template <>
struct EnumNames<CameraType> {
    static constexpr std::array entries{
        std::pair{CameraType::GameCamera, "GameCamera"},
        std::pair{CameraType::BattleCamera, "BattleCamera"},
    };
};
