/*
 * Turns static sound events into plays on a growing pool of audio sources. While the manager is
 * enabled, a request passes the music or sound switch, takes a free source and gives it the
 * library entry for the kind. A continuous request also starts a routine that polls the caller's
 * condition and stops the source when it no longer holds. Disabling only ends listening, whereas
 * destroying the manager also cancels the polling routines. The play handlers log exceptions
 * instead of passing them to whoever raised the event.
 */
#include "game/presentation/SoundManager.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/presentation/AudioSourceObject.h"
#include "game/presentation/SoundsStorage.h"

namespace {

void LogProblem(const std::exception& error) {
    engine::Log::Error(std::string("Problem with SoundManager - ") + error.what());
}

}  // namespace

bool SoundManager::IsAllowed(SoundType type) {
    return type == SoundType::MainMelody ? CanPlayMusic.Get() : CanPlaySounds.Get();
}

void SoundManager::OnCreate() {
    PrepareStartingAudioSources();
}

void SoundManager::OnEnable() {
    // A new token only once the previous one is cancelled: loops started before a disable keep
    // the token that destroying the manager cancels.
    if (cancellation.IsCancellationRequested())
        cancellation = engine::CancellationTokenSource();
    subscriptions.Add(PlaySomeSoundOnce, [this](SoundType type) { PlaySoundOnce(type); });
    subscriptions.Add(PlaySomeSoundContinuous, [this](SoundType type, Condition condition) {
        PlaySoundContinuous(type, std::move(condition));
    });
    subscriptions.Add(StopSomeSoundNow, [this](SoundType type) { StopSomeSound(type); });
    subscriptions.Add(StopAllSoundNow, [this] { StopAllSound(); });
    subscriptions.Add(StopAllSoundWithoutMelodyNow, [this] { StopAllSoundNotMusic(); });
}

void SoundManager::OnDisable() {
    // Loops already running are not cancelled here, so they keep following their condition while
    // the manager is disabled.
    subscriptions.Clear();
}

void SoundManager::OnDestroy() {
    subscriptions.Clear();
    cancellation.Cancel();
}

void SoundManager::PrepareStartingAudioSources() {
    for (int i = 0; i < deffaultAudioSourcesCount; ++i)
        AddAudioSource();
}

// Adds one source to the end of the pool, where GetFreeAudioSource picks it up. Throws when the
// template can't be instantiated or lacks the component, so the pool never holds a null entry.
void SoundManager::AddAudioSource() {
    engine::GameObject* made = scene().Instantiate(audioSourcePrefab, audioParent);
    AudioSourceObject* source = made ? made->GetComponent<AudioSourceObject>() : nullptr;
    if (!source)
        throw std::runtime_error("the audio source template \"" + audioSourcePrefab +
                                 "\" has no AudioSourceObject");
    audioSourceObjects.push_back(source);
}

// Returns the first idle source, or grows the pool by one when all are busy: with 10 busy sources
// the next request creates an 11th. The pool is not shrunk afterwards.
AudioSourceObject* SoundManager::GetFreeAudioSource() {
    for (AudioSourceObject* source : audioSourceObjects) {
        if (!source->IsBusy)
            return source;
    }
    AddAudioSource();
    return audioSourceObjects.back();
}

bool SoundManager::CheckSource(SoundType type) const {
    for (const AudioSourceObject* source : audioSourceObjects) {
        if (source->SourceSoundType == type)
            return source->IsBusy;
    }
    return false;
}

// A missing library is an error and throws, but a kind the library lacks gives null, which the
// callers hand on to PlaySound.
const SomeSound* SoundManager::ConcreteSound(SoundType type) const {
    if (!soundStorageSO)
        throw std::runtime_error("no sound library set");
    return soundStorageSO->GetConcreteSound(type);
}

void SoundManager::PlaySoundOnce(SoundType type) {
    try {
        // The switch is checked before a source is taken, so a muted request can't enlarge the
        // pool.
        if (!IsAllowed(type))
            return;
        GetFreeAudioSource()->PlaySound(ConcreteSound(type), false);
    } catch (const std::exception& error) {
        LogProblem(error);
    }
}

void SoundManager::PlaySoundContinuous(SoundType type, Condition condition) {
    try {
        if (CheckSource(type) || !IsAllowed(type))
            return;
        AudioSourceObject* source = GetFreeAudioSource();
        source->PlaySound(ConcreteSound(type), true);
        if (!source->IsBusy)
            return;  // nothing to play for this kind: the source stayed free
        scene().RunAsync(RunContinuous(type, std::move(condition), source));
    } catch (const std::exception& error) {
        LogProblem(error);
    }
}

engine::Routine SoundManager::RunContinuous(SoundType type, Condition condition,
                                            AudioSourceObject* sourceObject) {
    const engine::CancellationToken token = cancellation.Token();
    const engine::Ref<AudioSourceObject> source(sourceObject);
    // The play count identifies this particular play, because the same source may be reused for
    // another sound while the routine waits.
    const uint64_t play = sourceObject->Plays();
    try {
        // An empty condition counts as true, so such a loop lasts until its switch goes off or the
        // manager is destroyed. Changes are noticed only between delays: at 250 ms, a condition
        // that turns false just after a check is seen about 250 ms later.
        while (!token.IsCancellationRequested() && (!condition || condition()) && IsAllowed(type)) {
            // A cancelled delay (the manager destroyed) ends the routine right here.
            co_await engine::Delay(std::chrono::milliseconds(dellayToCheskSoundMs), token);
        }
        // Only the play this loop started is stopped: a stop request may have freed the source
        // and another kind taken it meanwhile.
        if (!token.IsCancellationRequested() && source && source->Plays() == play)
            source->StopSound();
    } catch (const std::exception& error) {
        LogProblem(error);
    }
}

void SoundManager::StopSomeSound(SoundType type) {
    for (AudioSourceObject* source : audioSourceObjects) {
        if (source->SourceSoundType == type)
            source->StopSound();
    }
}

void SoundManager::StopAllSound() {
    for (AudioSourceObject* source : audioSourceObjects)
        source->StopSound();
}

void SoundManager::StopAllSoundNotMusic() {
    for (AudioSourceObject* source : audioSourceObjects) {
        if (source->SourceSoundType != SoundType::MainMelody)
            source->StopSound();
    }
}
