#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Pooled particle effects.
// The integer values are fixed for good: never renumber them.
enum class ParticleType : int32_t {
    None = 0,
    SmokePuff = 1,
    Smile = 2,
    BuildingSmoke = 3,
    HitRifle = 4,
};

template <>
struct EnumNames<ParticleType> {
    static constexpr std::array entries{
        std::pair{ParticleType::None, "None"},
        std::pair{ParticleType::SmokePuff, "SmokePuff"},
        std::pair{ParticleType::Smile, "Smile"},
        std::pair{ParticleType::BuildingSmoke, "BuildingSmoke"},
        std::pair{ParticleType::HitRifle, "HitRifle"},
    };
};
