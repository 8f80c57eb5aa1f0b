#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Whether a room or a room part has been bought. Stored in the save record. RoomData refers to
// it as RoomData::State.
// The integer values are fixed for good: never renumber them.
enum class RoomState : int32_t {
    Locked = 0,
    Unlocked = 1,
};

template <>
struct EnumNames<RoomState> {
    static constexpr std::array entries{
        std::pair{RoomState::Locked, "Locked"},
        std::pair{RoomState::Unlocked, "Unlocked"},
    };
};
