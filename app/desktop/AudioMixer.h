#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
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
//
// A music loop takes about a second to make, so it is made on a thread of its own: Play hands
// the voice the loop's samples at once, and the voice stays silent until they are ready, so the
// music starts a moment later instead of the game standing still.
//
// At most kMaxVoices play at once: a new one takes the place of the quietest (one that ran out
// or is paused first). The mix goes through a limiter: a peak above kCeiling turns the whole
// mix down at once, and it comes back up over about a fifth of a second, so a crowded fight is
// loud but never clips.
class AudioMixer : public engine::AudioBackend {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr float kCeiling = 0.9f;

    explicit AudioMixer(int deviceRate);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void Play(const engine::AudioSource& source) override;
    void Pause(const engine::AudioSource& source) override;
    void Resume(const engine::AudioSource& source) override;
    void Stop(const engine::AudioSource& source) override;

    // Main thread, once a frame: the sources' current settings; the threads of loops that are
    // made are joined.
    void Sync();
    // Main thread: the level of the whole mix, 0 to 1 (reached within one buffer).
    void SetMasterVolume(float volume);
    // Audio thread: fills `frames` interleaved stereo frames.
    void Mix(float* out, int frames);
    // Makes a clip's samples now (main thread), so that its first play costs nothing. The
    // music loops are long and only one plays at a time: each is made when it starts and let
    // go when no voice plays it any more, so Prepare leaves them.
    void Prepare(const std::shared_ptr<const engine::AudioClip>& clip);
    // Main thread: the synthesised samples held, clips and loops together (a loop once it is
    // made).
    size_t MadeSampleCount() const;
    // Main thread: waits until every loop being made is ready.
    void WaitForLoops();
    // Main thread, for tests: while held, a loop that starts is not made (its voice stays
    // silent); letting go starts making the loops that wait.
    void HoldLoops(bool hold);

    int VoiceCount() const;
    int DeviceRate() const { return rate; }

private:
    // A clip's samples: its own, or made for it. Made samples are kept at sixteen bits (the
    // music loops are long; the rounding lies some 90 dB under the loudest sound). Holding the
    // clip keeps its address from being reused for another while it is a key here.
    struct Samples {
        static constexpr float kMadeScale = 32767.f;
        std::shared_ptr<const engine::AudioClip> clip;
        std::vector<int16_t> made;
        const std::vector<float>* own = nullptr;  // the clip's own, when it has samples
        int rate = 0;
        // Set once `made` is complete (a loop's thread writes it until then).
        std::atomic<bool> ready{false};
        bool Ready() const { return ready.load(std::memory_order_acquire); }
    };
    struct Maker {
        std::shared_ptr<const Samples> samples;
        std::thread thread;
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

    std::shared_ptr<const Samples> SamplesOf(const std::shared_ptr<const engine::AudioClip>& clip);
    static void MakeInto(Samples& samples, int rate);
    void StartMaking(std::shared_ptr<Samples> samples);
    static bool MadeAsLoop(const engine::AudioClip& clip);
    Voice* Find(const engine::AudioSource& source);
    void Settle(Voice& voice) const;
    // Adds the voice to `frames` stereo frames of `out`, reading `data` (`scale` units to
    // one); false once a clip that does not loop has run out.
    template <typename Sample>
    static bool Add(Voice& voice, const Sample* data, size_t size, float scale, float* out,
                    int frames);

    const int rate;
    const float release;  // the limiter's recovery, per frame
    mutable std::mutex mutex;
    std::vector<Voice> voices;  // capacity kMaxVoices
    float limiterGain = 1.f;    // audio thread only
    float masterVolume = 1.f;   // under the mutex
    float masterApplied = 1.f;  // audio thread only
    // Main thread only. A loop's samples are held by the voices that play it.
    std::unordered_map<const engine::AudioClip*, std::shared_ptr<const Samples>> samplesOf;
    std::unordered_map<const engine::AudioClip*, std::weak_ptr<const Samples>> loopsOf;
    std::vector<Maker> makers;                      // main thread only
    std::vector<std::shared_ptr<Samples>> waiting;  // loops held back, main thread only
    bool holdLoops = false;
};
