#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The work animation a character plays. AnimationController refers to it as
// AnimationController::WorkType.
// The integer values are fixed for good: never renumber them.
enum class WorkType : int32_t {
    None = 0,
    Laboratory = 1,
    Library = 2,
    Science = 3,
};

template <>
struct EnumNames<WorkType> {
    static constexpr std::array entries{
        std::pair{WorkType::None, "None"},
        std::pair{WorkType::Laboratory, "Laboratory"},
        std::pair{WorkType::Library, "Library"},
        std::pair{WorkType::Science, "Science"},
    };
};
