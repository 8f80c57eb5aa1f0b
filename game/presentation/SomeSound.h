#pragma once

#include <memory>
#include <vector>

#include "game/presentation/SoundType.h"

namespace engine {
class AudioClip;
}

// A quick run of plays of one kind climbing in pitch: each play that follows the previous one
// within gapSeconds (real time) is `step` higher, up to `max`; a longer pause starts again at 1.
struct PitchClimb {
    float step = 0.f;  // 0: every play at pitch 1
    float max = 1.f;
    float gapSeconds = 0.f;
};

// One entry of the sound library: a kind, its volume and the clips to pick from at random.
struct SomeSound {
    ::SoundType soundType = ::SoundType::None;
    float soundVolume = 1.f;  // 0 to 1
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClip;
    PitchClimb pitchClimb;
};
