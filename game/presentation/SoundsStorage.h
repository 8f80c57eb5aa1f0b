#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vec.h"
#include "game/presentation/SomeSound.h"
#include "game/presentation/SoundManager.h"

// The sound library (configuration asset "$SoundsStorage", read from content/sounds.json), and
// the way the rest of the game asks for sounds.
//
// sounds.json: { "someSounds": [ { "soundType": "MainMelody", "soundVolume": 0.6,
//                                  "audioClip": [ { "name": "melody", "length": 32.0 } ] } ] }
// A clip is known by its name and length; the desktop app gives it samples later. An entry may
// add "pitchClimb": { "step": 0.06, "max": 1.6, "gapSeconds": 0.4 } (see PitchClimb).
// "musicArrangements": { "hub": "hub_melody", "battle": "battle_melody", "crossFadeSeconds": 2.0 }
// names the MainMelody clips the music plays in the hub and in battle (see MusicPlayer).
class SoundsStorage {
public:
    struct MusicArrangements {
        std::string hub;
        std::string battle;
        float crossFadeSeconds = 2.f;
    };

    std::vector<SomeSound> someSounds;
    MusicArrangements musicArrangements;

    // Requests a one-shot sound of the kind (nothing when no sound service listens).
    static void SomeSoundPlay(SoundType type);
    // Requests a one-shot sound of the kind made at a place in the world: it is quieter the
    // farther that place is from the camera's focus.
    static void SomeSoundPlayAt(SoundType type, engine::Vec3 position);
    // Requests a loop of the kind that lasts while `condition` returns true.
    static void SomeSoundPlayContinuous(SoundType type, SoundManager::Condition condition);

    // The first entry of that kind, or null.
    const SomeSound* GetConcreteSound(SoundType type) const;

    // Reads the library; throws engine::JsonError naming the file and the JSON path.
    static void LoadFile(const std::filesystem::path& file, SoundsStorage& out);
    static void LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                         SoundsStorage& out);
};
