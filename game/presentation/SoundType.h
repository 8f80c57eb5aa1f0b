#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Kinds of sound the sound service plays. MainMelody is the music and obeys the music switch;
// every other kind obeys the sound switch.
// The integer values are fixed for good: never renumber them.
enum class SoundType : int32_t {
    None = 0,
    ButtonClick = 1,
    MainMelody = 2,
    CollectResource = 3,
    SpendResource = 4,
    Upgrade = 5,
    Building = 6,
    Mining = 7,
    // A press that is turned down (a price that cannot be paid).
    Refused = 8,
};

template <>
struct EnumNames<SoundType> {
    static constexpr std::array entries{
        std::pair{SoundType::None, "None"},
        std::pair{SoundType::ButtonClick, "ButtonClick"},
        std::pair{SoundType::MainMelody, "MainMelody"},
        std::pair{SoundType::CollectResource, "CollectResource"},
        std::pair{SoundType::SpendResource, "SpendResource"},
        std::pair{SoundType::Upgrade, "Upgrade"},
        std::pair{SoundType::Building, "Building"},
        std::pair{SoundType::Mining, "Mining"},
        std::pair{SoundType::Refused, "Refused"},
    };
};
