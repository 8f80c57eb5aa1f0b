#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/frame/WorldType.h"

class AudioSourceObject;
class SoundManager;

// The music: once play starts it loops the hub arrangement of MainMelody, and at every location
// change cross-fades to the arrangement of the new place (the battle one away from the hub).
// It obeys the music switch at once: off silences it, on again fades the arrangement back in.
// Sits beside the SoundManager, whose pool it plays on; the arrangements and the fade time are
// the sound library's musicArrangements.
class MusicPlayer : public engine::Component {
public:
    // The arrangement playing now ("" for none).
    const std::string& Playing() const { return playingClip; }
    // The arrangement wanted for where the hero is.
    const std::string& ArrangementFor(WorldType world) const;
    WorldType World() const { return world; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    struct Track {
        engine::Ref<AudioSourceObject> source;
        uint64_t play = 0;
        float gain = 0.f;
        bool Holds() const;
        void Stop();
    };

    SoundManager* manager = nullptr;
    engine::Subscriptions subscriptions;
    bool started = false;
    WorldType world = WorldType::Hub;
    std::string playingClip;
    Track current;
    Track fading;
};
