#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/presentation/SoundType.h"

namespace engine {
class AudioSource;
}
struct SomeSound;

// One pooled audio source of the sound service: free (kind None) or busy with one kind.
// A one-shot play frees the source again within dellayToCheskSoundMs after its clip ends.
class AudioSourceObject : public engine::Component {
public:
    int dellayToCheskSoundMs = 250;
    engine::AudioSource* audioSource = nullptr;  // the one on this object, taken when created
    ::SoundType SourceSoundType = ::SoundType::None;
    bool IsBusy = false;

    // Plays one of the sound's clips, picked at random; nothing (the source stays free) for no
    // sound or a sound without clips.
    void PlaySound(const SomeSound* someSound, bool isLoop);
    // Plays the sound's clip at `clipIndex` (nothing for an index out of range).
    void PlayClip(const SomeSound& someSound, size_t clipIndex, bool isLoop, float pitch = 1.f);
    void StopSound();

    // A factor on the sound's volume (distance, fades), 1 at every new play.
    void SetGain(float gain);
    float Gain() const { return gain; }
    // Whether the play was made at a place in the world (the source's position).
    bool IsPlaced() const { return placed; }
    void SetPlaced(bool value) { placed = value; }
    // How many plays the source has started; tells a play apart from a later one.
    uint64_t Plays() const { return plays; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Frees the source once its clip has stopped playing.
    engine::Routine CheckFoRelease(uint64_t play, engine::CancellationToken token);

    void ApplyVolume();

    engine::CancellationTokenSource cancellation;
    float soundVolume = 1.f;
    float gain = 1.f;
    bool placed = false;
    uint64_t plays = 0;  // counts plays, so a check left over from an earlier play ends quietly
};
