#pragma once

#include "engine/core/Statics.h"

// The sound service. For now only its switches: music and sound effects play only while their
// switch is on; the player storage sets both from the saved settings when the record loads.
class SoundManager {
public:
    inline static engine::StaticValue<bool> CanPlayMusic{true};
    inline static engine::StaticValue<bool> CanPlaySounds{true};
};
