#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Statics.h"
#include "engine/time/Routine.h"
#include "game/presentation/SoundType.h"

class AudioSourceObject;
class SoundsStorage;
struct SomeSound;

namespace engine {
class Transform;
}

// The sound service: plays sounds of a kind on a pool of audio sources, either once or in a loop
// that lasts while a caller's condition holds. Music (MainMelody) obeys CanPlayMusic, every other
// kind CanPlaySounds; the player storage sets both from the saved settings when the record loads.
//
// Requests go through the static events (or SoundsStorage::SomeSoundPlay /
// SomeSoundPlayContinuous, which check for a listener first); the manager listens while enabled.
class SoundManager : public engine::Component {
public:
    using Condition = std::function<bool()>;

    inline static engine::StaticValue<bool> CanPlayMusic{true};
    inline static engine::StaticValue<bool> CanPlaySounds{true};

    inline static engine::StaticEvent<SoundType> PlaySomeSoundOnce;
    inline static engine::StaticEvent<SoundType, Condition> PlaySomeSoundContinuous;
    inline static engine::StaticEvent<SoundType> StopSomeSoundNow;
    inline static engine::StaticEvent<> StopAllSoundNow;
    inline static engine::StaticEvent<> StopAllSoundWithoutMelodyNow;

    // Set in the scene.
    SoundsStorage* soundStorageSO = nullptr;
    std::string audioSourcePrefab;  // template with an AudioSource and an AudioSourceObject
    engine::Transform* audioParent = nullptr;
    int deffaultAudioSourcesCount = 10;
    int dellayToCheskSoundMs = 250;

    // Filled at run time.
    std::vector<AudioSourceObject*> audioSourceObjects;

    void PlaySoundOnce(SoundType type);
    void PlaySoundContinuous(SoundType type, Condition condition);
    void StopSomeSound(SoundType type);
    void StopAllSound();
    void StopAllSoundNotMusic();

    void AddAudioSource();
    AudioSourceObject* GetFreeAudioSource();
    bool CheckSource(SoundType type) const;
    void PrepareStartingAudioSources();

    // True when the switch that governs this kind is on.
    static bool IsAllowed(SoundType type);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine RunContinuous(SoundType type, Condition condition,
                                  AudioSourceObject* sourceObject);
    const SomeSound* ConcreteSound(SoundType type) const;

    engine::CancellationTokenSource cancellation;
    engine::Subscriptions subscriptions;
};
