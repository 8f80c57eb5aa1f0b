#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays a clip. Playback runs on real (unscaled) time, as audio hardware does: freezing the
// time scale does not hold a sound back. A clip that is not looping ends when its length has
// passed (times 1 / pitch); a looping clip plays until stopped. Disabling the source or
// deactivating its object stops it. Transport changes are reported to AudioBackend::Current().
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.f;
    bool mute = false;
    // Plays the clip whenever the source is enabled.
    bool playOnAwake = false;

    ~AudioSource() override;

    // Plays the clip from its start (restarting it when it plays). Nothing without a clip or
    // while the source is disabled.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const { return state == State::Paused; }
    // Position in the clip, in seconds (0 when stopped).
    float time() const;
    void SetTime(float seconds);
    // Playback rate: 2 plays the clip in half its length. Not below 0.
    float pitch() const { return rate; }
    void SetPitch(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State : uint8_t { Stopped, Playing, Paused };
    float Length() const;
    // Position since the anchor, not wrapped.
    double RawPosition() const;
    void Anchor(double position);

    State state = State::Stopped;
    double playhead = 0.0;    // clip position at `anchorTime`
    double anchorTime = 0.0;  // Clock::unscaledTime of the anchor
    float rate = 1.f;
};

}  // namespace engine
