#pragma once

#include <memory>

namespace engine {

class AudioSource;

// What makes sources audible. Sources report their transport (play, pause, resume, stop) to the
// backend installed at the time; the backend reads everything else (clip, volume, pitch, loop,
// position) from the source while it plays it. A clip that ends on its own is reported as a
// stop. Every call comes from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioSource& source) = 0;
    virtual void Pause(const AudioSource& source) = 0;
    virtual void Resume(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;

    // The backend sources report to; a silent one until the app installs another.
    static AudioBackend& Current();
    static void Install(std::shared_ptr<AudioBackend> backend);
};

// Plays nothing (headless runs and tests).
class NullAudioBackend : public AudioBackend {
public:
    void Play(const AudioSource&) override {}
    void Pause(const AudioSource&) override {}
    void Resume(const AudioSource&) override {}
    void Stop(const AudioSource&) override {}
};

}  // namespace engine
