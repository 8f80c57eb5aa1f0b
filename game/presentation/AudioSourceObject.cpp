/*
 * Plays one sound at a time on a reusable audio source and marks the source free afterwards.
 * PlaySound picks a clip and passes it to PlayClip, which sets up the source and, unless looping,
 * starts a routine that polls until the clip ends and calls StopSound. A looping sound stays busy
 * until StopSound is called from outside.
 */
#include "game/presentation/AudioSourceObject.h"

#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "game/presentation/SomeSound.h"

void AudioSourceObject::OnCreate() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void AudioSourceObject::OnDestroy() {
    cancellation.Cancel();
}

void AudioSourceObject::PlaySound(const SomeSound* someSound, bool isLoop) {
    if (!someSound || someSound->audioClip.empty() || !audioSource)
        return;
    const int index = engine::Random::Range(0, static_cast<int>(someSound->audioClip.size()));
    PlayClip(*someSound, static_cast<size_t>(index), isLoop);
}

void AudioSourceObject::PlayClip(const SomeSound& someSound, size_t clipIndex, bool isLoop,
                                 float pitch) {
    if (clipIndex >= someSound.audioClip.size() || !audioSource)
        return;
    audioSource->loop = isLoop;
    IsBusy = true;
    SourceSoundType = someSound.soundType;
    audioSource->clip = someSound.audioClip[clipIndex];
    soundVolume = someSound.soundVolume;
    // Gain and placement return to their defaults here, so a caller must set them after starting
    // the play.
    gain = 1.f;
    placed = false;
    ApplyVolume();
    audioSource->SetPitch(pitch);
    if (audioSource->clip)
        audioSource->Play();
    // Counted before the routine starts, so it carries this play's number and routines of earlier
    // plays no longer match.
    ++plays;
    if (!isLoop)
        scene().RunAsync(CheckFoRelease(plays, cancellation.Token()));
}

void AudioSourceObject::SetGain(float value) {
    // Negative factors become 0; a sound volume of 0.8 with gain 0.5 plays at 0.4.
    gain = value < 0.f ? 0.f : value;
    ApplyVolume();
}

void AudioSourceObject::ApplyVolume() {
    if (audioSource)
        audioSource->volume = soundVolume * gain;
}

void AudioSourceObject::StopSound() {
    if (audioSource) {
        audioSource->Stop();
        audioSource->loop = false;
    }
    SourceSoundType = ::SoundType::None;
    IsBusy = false;
    placed = false;
}

// With the default 250 ms delay, a 600 ms clip is checked at about 0, 250, 500 and 750 ms and
// freed at the last check.
engine::Routine AudioSourceObject::CheckFoRelease(uint64_t play, engine::CancellationToken token) {
    // The first check comes at once; a cancelled delay ends the routine where it waits.
    while (!token.IsCancellationRequested() && play == plays && audioSource &&
           audioSource->isPlaying()) {
        co_await engine::Delay(std::chrono::milliseconds(dellayToCheskSoundMs), token);
    }
    // Tested again because a newer play may have taken the source during the wait, and stopping
    // would cut it off.
    if (!token.IsCancellationRequested() && play == plays)
        StopSound();
}
