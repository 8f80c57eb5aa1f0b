#pragma once

#include <memory>
#include <vector>

#include "game/presentation/SoundType.h"

namespace engine {
class AudioClip;
}

// One entry of the sound library: a kind, its volume and the clips to pick from at random.
struct SomeSound {
    ::SoundType soundType = ::SoundType::None;
    float soundVolume = 1.f;  // 0 to 1
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClip;
};
