#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/presentation/SoundType.h"

class AudioSourceObject;
class SoundsStorage;
struct SomeSound;

namespace engine {
class CameraDirector;
class Transform;
}  // namespace engine

// The sound service: plays sounds of a kind on a pool of audio sources, either once or in a loop
// that lasts while a caller's condition holds. Music (MainMelody) obeys CanPlayMusic, every other
// kind CanPlaySounds; the player storage sets both from the saved settings when the record loads.
//
// Requests go through the static events (or SoundsStorage::SomeSoundPlay /
// SomeSoundPlayContinuous, which check for a listener first); the manager listens while enabled.
//
// Sounds made at a place in the world (PlaySomeSoundAt) are quieter the farther that place is
// from the camera's focus: full up to fullVolumeDistance, silent from silentDistance. A switch
// turned off silences its sounds by the next late frame, whoever turned it off.
class SoundManager : public engine::Component {
public:
    using Condition = std::function<bool()>;

    inline static engine::StaticValue<bool> CanPlayMusic{true};
    inline static engine::StaticValue<bool> CanPlaySounds{true};

    inline static engine::StaticEvent<SoundType> PlaySomeSoundOnce;
    inline static engine::StaticEvent<SoundType, Condition> PlaySomeSoundContinuous;
    inline static engine::StaticEvent<SoundType, engine::Vec3> PlaySomeSoundAt;
    inline static engine::StaticEvent<SoundType> StopSomeSoundNow;
    inline static engine::StaticEvent<> StopAllSoundNow;
    inline static engine::StaticEvent<> StopAllSoundWithoutMelodyNow;

    // Set in the scene.
    SoundsStorage* soundStorageSO = nullptr;
    std::string audioSourcePrefab;  // template with an AudioSource and an AudioSourceObject
    engine::Transform* audioParent = nullptr;
    int deffaultAudioSourcesCount = 10;
    int dellayToCheskSoundMs = 250;
    float fullVolumeDistance = 10.f;  // metres from the camera's focus
    float silentDistance = 45.f;

    // Filled at run time.
    std::vector<AudioSourceObject*> audioSourceObjects;

    void PlaySoundOnce(SoundType type);
    void PlaySoundAt(SoundType type, engine::Vec3 position);
    void PlaySoundContinuous(SoundType type, Condition condition);
    // Loops the kind's clip of that name on a free source and returns the source (null when the
    // kind's switch is off or it has no such clip). Whoever asked stops it.
    AudioSourceObject* PlayClipLooping(SoundType type, std::string_view clipName);
    void StopSomeSound(SoundType type);
    void StopAllSound();
    void StopAllSoundNotMusic();

    void AddAudioSource();
    AudioSourceObject* GetFreeAudioSource();
    bool CheckSource(SoundType type) const;
    void PrepareStartingAudioSources();

    // True when the switch that governs this kind is on.
    static bool IsAllowed(SoundType type);
    // The volume factor at `distance` metres from the focus.
    float DistanceGain(float distance) const;
    // Where the camera looks: the live camera's look-at (or follow) target, else the camera.
    engine::Vec3 ListenerPosition();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Climb {
        double lastTime = -1e9;
        float pitch = 1.f;
    };
    // One-shot play of the kind, at a place or not; returns the source it took, if any.
    AudioSourceObject* PlayOnce(SoundType type, const engine::Vec3* position);
    float NextPitch(const SomeSound& sound);
    // Which of the sound's clips plays: from a stream of the manager's own, so that sounds
    // leave the game's random draws (and a seeded run's play) as they were.
    size_t PickClip(const SomeSound& sound);
    engine::Routine RunContinuous(SoundType type, Condition condition,
                                  AudioSourceObject* sourceObject);
    const SomeSound* ConcreteSound(SoundType type) const;

    engine::CancellationTokenSource cancellation;
    engine::Subscriptions subscriptions;
    std::vector<Climb> climbs;  // by kind
    engine::Random::Generator clipPicks;
    engine::Ref<engine::CameraDirector> director;
    double nextDirectorSearch = 0.0;
};
