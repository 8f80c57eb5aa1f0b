/*
 * Plays one sound at a time and keeps the busy mark and kind that go with it. A one-shot starts a
 * polling routine that calls StopSound when the source falls silent; a loop starts none and stays
 * busy until StopSound is called.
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
    audioSource->loop = isLoop;
    IsBusy = true;
    SourceSoundType = someSound->soundType;
    const int index = engine::Random::Range(0, static_cast<int>(someSound->audioClip.size()));
    audioSource->clip = someSound->audioClip[static_cast<size_t>(index)];
    audioSource->volume = someSound->soundVolume;
    if (audioSource->clip)
        audioSource->Play();
    // Counted for loops too, so an older check cannot stop them. If play 1's check is still
    // waiting when play 2 starts, it wakes to find 1 against 2 and leaves without calling
    // StopSound.
    ++plays;
    if (!isLoop)
        scene().RunAsync(CheckFoRelease(plays, cancellation.Token()));
}

void AudioSourceObject::StopSound() {
    if (audioSource) {
        audioSource->Stop();
        audioSource->loop = false;
    }
    SourceSoundType = ::SoundType::None;
    IsBusy = false;
}

engine::Routine AudioSourceObject::CheckFoRelease(uint64_t play, engine::CancellationToken token) {
    // The first check comes at once; a cancelled delay ends the routine where it waits.
    while (!token.IsCancellationRequested() && play == plays && audioSource &&
           audioSource->isPlaying()) {
        co_await engine::Delay(std::chrono::milliseconds(dellayToCheskSoundMs), token);
    }
    if (!token.IsCancellationRequested() && play == plays)
        StopSound();
}
