#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The resources of the game. Stored in the save record.
// The integer values are fixed for good: never renumber them.
enum class ResourceType : int32_t {
    Money = 0,
    DNA = 1,
};

template <>
struct EnumNames<ResourceType> {
    static constexpr std::array entries{
        std::pair{ResourceType::Money, "Money"},
        std::pair{ResourceType::DNA, "DNA"},
    };
};
