#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The rooms of the hub. Stored in the save record. RoomData refers to it as RoomData::RoomType.
// The integer values are fixed for good: never renumber them.
enum class RoomType : int32_t {
    Laboratory = 0,
    Library = 1,
    Science = 2,
    Training = 3,
    Barracks = 4,
};

template <>
struct EnumNames<RoomType> {
    static constexpr std::array entries{
        std::pair{RoomType::Laboratory, "Laboratory"}, std::pair{RoomType::Library, "Library"},
        std::pair{RoomType::Science, "Science"},       std::pair{RoomType::Training, "Training"},
        std::pair{RoomType::Barracks, "Barracks"},
    };
};
