#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// What a virtual camera is bound to.
// The integer values are fixed for good: never renumber them.
enum class FollowType : int32_t {
    All = 0,
    Follow = 1,
    LookAt = 2,
};

template <>
struct EnumNames<FollowType> {
    static constexpr std::array entries{
        std::pair{FollowType::All, "All"},
        std::pair{FollowType::Follow, "Follow"},
        std::pair{FollowType::LookAt, "LookAt"},
    };
};
