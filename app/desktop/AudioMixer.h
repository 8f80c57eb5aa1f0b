#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
class AudioClip;
}

// Makes the game's audio sources audible: it keeps one voice per playing source and mixes the
// voices into the device's buffer (mono clips to both channels). Clips without samples sound as
// ClipSynth makes them from their names. The main thread reports transport changes and, once
// a frame, Sync copies each source's volume, mute, pitch and loop; the audio thread only calls
// Mix. Voices live in a fixed array, so a steady game allocates nothing here.
class AudioMixer : public engine::AudioBackend {
public:
    static constexpr int kMaxVoices = 48;

    explicit AudioMixer(int deviceRate);

    void Play(const engine::AudioSource& source) override;
    void Pause(const engine::AudioSource& source) override;
    void Resume(const engine::AudioSource& source) override;
    void Stop(const engine::AudioSource& source) override;

    // Main thread, once a frame: the sources' current settings.
    void Sync();
    // Audio thread: fills `frames` interleaved stereo frames.
    void Mix(float* out, int frames);

    int VoiceCount() const;
    int DeviceRate() const { return rate; }

private:
    // A clip's samples: its own, or made for it. Holding the clip keeps its address from
    // being reused for another while it is a key here.
    struct Samples {
        std::shared_ptr<const engine::AudioClip> clip;
        std::vector<float> made;
        int rate = 0;
        const std::vector<float>* data = nullptr;  // `made` or the clip's own
    };
    struct Voice {
        const engine::AudioSource* source = nullptr;
        std::shared_ptr<const Samples> samples;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;      // clip samples per device sample
        float gain = 0.f;
        bool loop = false;
        bool paused = false;
        bool done = false;
    };

    std::shared_ptr<const Samples> SamplesOf(const engine::AudioSource& source);
    Voice* Find(const engine::AudioSource& source);
    void Settle(Voice& voice) const;

    const int rate;
    mutable std::mutex mutex;
    std::vector<Voice> voices;  // capacity kMaxVoices
    std::unordered_map<const engine::AudioClip*, std::shared_ptr<const Samples>> samplesOf;
};
