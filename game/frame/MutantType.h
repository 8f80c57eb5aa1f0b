#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The mutant kinds; None marks an empty slot. Stored in the save record. Mutant refers to it
// as Mutant::MutantType.
// The integer values are fixed for good: never renumber them.
enum class MutantType : int32_t {
    Angel = 0,
    Jager = 1,
    Storm = 2,
    Wolverine = 3,
    None = 4,
};

template <>
struct EnumNames<MutantType> {
    static constexpr std::array entries{
        std::pair{MutantType::Angel, "Angel"}, std::pair{MutantType::Jager, "Jager"},
        std::pair{MutantType::Storm, "Storm"}, std::pair{MutantType::Wolverine, "Wolverine"},
        std::pair{MutantType::None, "None"},
    };
};
