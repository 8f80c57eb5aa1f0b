/*
 * Fixes a clip's length at construction, either as given or computed from its samples.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

// NaN, infinite and negative lengths become 0.
AudioClip::AudioClip(std::string name, float lengthSeconds)
    : clipName(std::move(name)),
      seconds(std::isfinite(lengthSeconds) && lengthSeconds > 0.f ? lengthSeconds : 0.f) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : clipName(std::move(name)), data(std::move(samples)), rate(sampleRate > 0 ? sampleRate : 0) {
    // 22050 samples at rate 44100 last 0.5 s; without a positive rate the length is 0.
    seconds = rate > 0 ? static_cast<float>(data.size()) / static_cast<float>(rate) : 0.f;
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float lengthSeconds) {
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace engine
