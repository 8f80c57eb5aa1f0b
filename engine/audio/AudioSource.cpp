/*
 * Derives the playback position from the clock instead of adding up frames: an anchored playhead
 * plus the real time since, times the rate. Transport and pitch changes move the anchor, so time
 * already played keeps its value. Update turns the end of a clip into a Stop, and the backend
 * hears of each transition after the state has changed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace engine {

AudioSource::~AudioSource() {
    if (state != State::Stopped)
        AudioBackend::Current().Stop(*this);
}

float AudioSource::Length() const {
    return clip ? clip->length() : 0.f;
}

double AudioSource::RawPosition() const {
    if (state == State::Playing)
        return playhead + (Clock::unscaledTime - anchorTime) * static_cast<double>(rate);
    return playhead;
}

void AudioSource::Anchor(double position) {
    playhead = position;
    anchorTime = Clock::unscaledTime;
}

void AudioSource::Play() {
    if (!clip)
        return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled audio source (" + gameObject().name +
                     ")");
        return;
    }
    state = State::Playing;
    Anchor(0.0);
    AudioBackend::Current().Play(*this);
}

// Repeated calls report one stop, as only a source that was playing or paused tells the backend.
void AudioSource::Stop() {
    bool wasActive = state != State::Stopped;
    state = State::Stopped;
    Anchor(0.0);
    if (wasActive)
        AudioBackend::Current().Stop(*this);
}

void AudioSource::Pause() {
    // False once a clip has run out, so a late pause leaves the ending to Update.
    if (!isPlaying())
        return;
    // Must come before the state changes: elapsed time counts only while Playing.
    Anchor(time());
    state = State::Paused;
    AudioBackend::Current().Pause(*this);
}

void AudioSource::UnPause() {
    if (state != State::Paused)
        return;
    state = State::Playing;
    // Moves the anchor time to now, so the time spent paused is not added.
    Anchor(playhead);
    AudioBackend::Current().Resume(*this);
}

bool AudioSource::isPlaying() const {
    if (state != State::Playing || !clip)
        return false;
    return loop || RawPosition() < Length();
}

float AudioSource::time() const {
    if (state == State::Stopped || !clip)
        return 0.f;
    double pos = RawPosition();
    double length = Length();
    // Also keeps fmod from dividing by zero for an empty looping clip.
    if (length <= 0.0)
        return 0.f;
    if (loop)
        return static_cast<float>(std::fmod(pos, length));
    if (state == State::Playing && pos >= length)
        return 0.f;  // ended
    return static_cast<float>(std::min(pos, length));
}

void AudioSource::SetTime(float seconds) {
    double length = Length();
    double pos = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, length) : 0.0;
    if (state != State::Stopped)
        Anchor(pos);
}

void AudioSource::SetPitch(float value) {
    if (!std::isfinite(value))
        return;
    // Banks the time played at the old rate: after 2 s at rate 1, switching to 2 continues from 2,
    // not 4.
    if (state == State::Playing)
        Anchor(RawPosition());
    rate = std::max(value, 0.f);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (state != State::Playing)
        return;
    if (!isPlaying()) {
        Stop();  // the clip has ended
        return;
    }
    // A loop is re-anchored inside its clip every frame, so that turning the loop off lets the
    // round in progress finish.
    if (loop && Length() > 0.f)
        Anchor(std::fmod(RawPosition(), static_cast<double>(Length())));
}

}  // namespace engine
