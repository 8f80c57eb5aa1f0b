#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: its name and length, and optionally its samples (mono, at `sampleRate`) for a
// backend that makes it audible. Clips are shared and never change once made.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds);
    // A clip of the given samples; its length follows from them.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    static std::shared_ptr<const AudioClip> Make(std::string name, float lengthSeconds);

    const std::string& name() const { return clipName; }
    float length() const { return seconds; }
    const std::vector<float>& samples() const { return data; }
    int sampleRate() const { return rate; }

private:
    std::string clipName;
    float seconds = 0.f;
    std::vector<float> data;
    int rate = 0;
};

}  // namespace engine
