/*
 * Turns requests from the static events into plays on a pool of sources that grows on demand.
 * One-shot requests meet in PlayOnce; a continuous one starts a looping play and leaves
 * RunContinuous to poll the caller's condition and stop it. LateUpdate looks after what is already
 * sounding: it applies the switches and refreshes the gain of placed sounds. Since sources are
 * reused, a long-lived user must compare play numbers before stopping one. Exceptions while
 * starting a play are logged, and the request then yields no source.
 */
#include "game/presentation/SoundManager.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/CameraDirector.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Clock.h"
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
    // Indexed by the kind's integer value; NextPitch gives pitch 1 to a kind past the end.
    climbs.resize(EnumNames<SoundType>::entries.size() + 1);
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
    subscriptions.Add(PlaySomeSoundAt,
                      [this](SoundType type, engine::Vec3 at) { PlaySoundAt(type, at); });
    subscriptions.Add(StopSomeSoundNow, [this](SoundType type) { StopSomeSound(type); });
    subscriptions.Add(StopAllSoundNow, [this] { StopAllSound(); });
    subscriptions.Add(StopAllSoundWithoutMelodyNow, [this] { StopAllSoundNotMusic(); });
}

void SoundManager::OnDisable() {
    // Only new requests end here. Loops already started keep polling, because their token is not
    // cancelled until OnDestroy.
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

void SoundManager::AddAudioSource() {
    engine::GameObject* made = scene().Instantiate(audioSourcePrefab, audioParent);
    AudioSourceObject* source = made ? made->GetComponent<AudioSourceObject>() : nullptr;
    // While a play is being started this is caught and logged; from PrepareStartingAudioSources it
    // passes on out of OnCreate.
    if (!source)
        throw std::runtime_error("the audio source template \"" + audioSourcePrefab +
                                 "\" has no AudioSourceObject");
    audioSourceObjects.push_back(source);
}

AudioSourceObject* SoundManager::GetFreeAudioSource() {
    // The lambda serves when no source is free: AddAudioSource appends, so back() is the source
    // just made.
    return engine::FirstFree(audioSourceObjects, [this] {
        AddAudioSource();
        return audioSourceObjects.back();
    });
}

bool SoundManager::CheckSource(SoundType type) const {
    for (const AudioSourceObject* source : audioSourceObjects) {
        if (source->SourceSoundType == type)
            return source->IsBusy;
    }
    return false;
}

// A missing library throws, which the play methods log; a null result for the kind just makes them
// play nothing.
const SomeSound* SoundManager::ConcreteSound(SoundType type) const {
    if (!soundStorageSO)
        throw std::runtime_error("no sound library set");
    return soundStorageSO->GetConcreteSound(type);
}

void SoundManager::PlaySoundOnce(SoundType type) {
    PlayOnce(type, nullptr);
}

void SoundManager::PlaySoundAt(SoundType type, engine::Vec3 position) {
    PlayOnce(type, &position);
}

// The switch is tested before a source is taken, so a forbidden sound cannot grow the pool. A null
// position means a sound without a place, whose gain LateUpdate leaves alone.
AudioSourceObject* SoundManager::PlayOnce(SoundType type, const engine::Vec3* position) {
    try {
        if (!IsAllowed(type))
            return nullptr;
        AudioSourceObject* source = GetFreeAudioSource();
        const SomeSound* sound = ConcreteSound(type);
        if (!sound || sound->audioClip.empty())
            return nullptr;
        source->PlayClip(*sound, PickClip(*sound), false, NextPitch(*sound));
        // The gain is set right here as well as in LateUpdate, so a distant sound does not start
        // at full volume and drop a moment later.
        if (position && source->IsBusy) {
            source->transform().SetPosition(*position);
            source->SetPlaced(true);
            source->SetGain(DistanceGain(glm::length(*position - ListenerPosition())));
        }
        return source;
    } catch (const std::exception& error) {
        LogProblem(error);
    }
    return nullptr;
}

// Needs at least one clip; both callers check for an empty list first.
size_t SoundManager::PickClip(const SomeSound& sound) {
    return static_cast<size_t>(clipPicks.Range(0, static_cast<int>(sound.audioClip.size())));
}

// With step 0.1, max 1.3 and gap 0.5 s, quick plays get 1, 1.1, 1.2, 1.3, 1.3, and a pause longer
// than 0.5 s starts again at 1. The pause is measured from the previous play, not from the start
// of the run. The far-past initial lastTime makes a kind's first play start at 1.
float SoundManager::NextPitch(const SomeSound& sound) {
    const PitchClimb& rule = sound.pitchClimb;
    const auto kind = static_cast<size_t>(sound.soundType);
    if (rule.step <= 0.f || kind >= climbs.size())
        return 1.f;
    Climb& climb = climbs[kind];
    const double now = engine::Clock::unscaledTime;
    climb.pitch =
        now - climb.lastTime <= rule.gapSeconds ? std::min(rule.max, climb.pitch + rule.step) : 1.f;
    climb.lastTime = now;
    return climb.pitch;
}

AudioSourceObject* SoundManager::PlayClipLooping(SoundType type, std::string_view clipName) {
    try {
        if (!IsAllowed(type))
            return nullptr;
        const SomeSound* sound = ConcreteSound(type);
        if (!sound)
            return nullptr;
        for (size_t i = 0; i < sound->audioClip.size(); ++i) {
            // Empty clip slots are passed over, and a source is taken only once the name has
            // matched.
            if (sound->audioClip[i] && sound->audioClip[i]->name() == clipName) {
                AudioSourceObject* source = GetFreeAudioSource();
                source->PlayClip(*sound, i, true);
                return source->IsBusy ? source : nullptr;
            }
        }
    } catch (const std::exception& error) {
        LogProblem(error);
    }
    return nullptr;
}

float SoundManager::DistanceGain(float distance) const {
    if (distance <= fullVolumeDistance)
        return 1.f;
    // The second test covers a silent distance at or below the full one: the sound then cuts off
    // sharply, and the division below never meets a zero or negative range.
    if (distance >= silentDistance || silentDistance <= fullVolumeDistance)
        return 0.f;
    // Squared, so the volume drops quickly at first and flattens towards silence. With 10 and 45
    // m, a sound at 27.5 m has k = 17.5 / 35 = 0.5 and a gain of 0.25.
    const float k = (silentDistance - distance) / (silentDistance - fullVolumeDistance);
    return k * k;
}

engine::Vec3 SoundManager::ListenerPosition() {
    if (!director && engine::Clock::unscaledTime >= nextDirectorSearch) {
        // Looked for again now and then only: a scene without a camera costs no search a frame.
        director =
            engine::Ref<engine::CameraDirector>(scene().FindObjectOfType<engine::CameraDirector>());
        nextDirectorSearch = engine::Clock::unscaledTime + 1.0;
    }
    engine::CameraDirector* camera = director.Get();
    // Without a camera director, distances are measured from the manager's own object.
    if (!camera)
        return transform().position();
    if (const engine::VirtualCamera* live = camera->Live()) {
        if (const engine::Transform* target = live->lookAt.Get())
            return target->position();
        if (const engine::Transform* target = live->follow.Get())
            return target->position();
    }
    return camera->transform().position();
}

void SoundManager::LateUpdate() {
    const bool music = CanPlayMusic.Get();
    const bool sounds = CanPlaySounds.Get();
    bool listened = false;
    engine::Vec3 listener(0.f);
    for (AudioSourceObject* source : audioSourceObjects) {
        if (!source->IsBusy)
            continue;
        // This catches a switch changed by code that sent no stop request.
        if (!(source->SourceSoundType == SoundType::MainMelody ? music : sounds)) {
            source->StopSound();
            continue;
        }
        if (!source->IsPlaced())
            continue;
        // The focus is worked out at most once a frame, and only if a placed sound is playing; all
        // placed sources then share it.
        if (!listened) {
            listener = ListenerPosition();
            listened = true;
        }
        source->SetGain(DistanceGain(glm::length(source->transform().position() - listener)));
    }
}

void SoundManager::PlaySoundContinuous(SoundType type, Condition condition) {
    try {
        // A request is dropped, not queued, when CheckSource finds the kind busy or its switch is
        // off.
        if (CheckSource(type) || !IsAllowed(type))
            return;
        AudioSourceObject* source = GetFreeAudioSource();
        const SomeSound* sound = ConcreteSound(type);
        // Loops pass no pitch, so they neither climb nor disturb the climb of one-shot plays.
        if (sound && !sound->audioClip.empty())
            source->PlayClip(*sound, PickClip(*sound), true);
        if (!source->IsBusy)
            return;  // nothing to play for this kind: the source stayed free
        scene().RunAsync(RunContinuous(type, std::move(condition), source));
    } catch (const std::exception& error) {
        LogProblem(error);
    }
}

// The parameters are taken by value because the routine outlives the call that started it, and the
// condition must survive each wait.
engine::Routine SoundManager::RunContinuous(SoundType type, Condition condition,
                                            AudioSourceObject* sourceObject) {
    // Copied, since OnEnable may replace the manager's cancellation source while this loop still
    // runs.
    const engine::CancellationToken token = cancellation.Token();
    const engine::Ref<AudioSourceObject> source(sourceObject);
    const uint64_t play = sourceObject->Plays();
    try {
        // The token is tested first, so after a cancel neither the condition nor the manager's
        // members are touched. An empty condition counts as true: such a loop lasts until the
        // switch goes off or the manager is destroyed. With a delay of 250 ms the sound can
        // outlast its condition by about a quarter of a second.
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

// Goes by kind, however the play was started. A RunContinuous routine for it is not ended: it
// polls on until its own condition, switch or token stops it, and its play number check then
// protects the source's next user.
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
        // Music is told apart by kind alone, so the tracks of MusicPlayer, both MainMelody, play
        // on through a cross-fade.
        if (source->SourceSoundType != SoundType::MainMelody)
            source->StopSound();
    }
}
