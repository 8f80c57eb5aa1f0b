#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/presentation/SomeSound.h"
#include "game/presentation/SoundManager.h"

// The sound library (configuration asset "$SoundsStorage", read from content/sounds.json), and
// the way the rest of the game asks for sounds.
//
// sounds.json: { "someSounds": [ { "soundType": "MainMelody", "soundVolume": 0.6,
//                                  "audioClip": [ { "name": "melody", "length": 32.0 } ] } ] }
// A clip is known by its name and length; the desktop app gives it samples later.
class SoundsStorage {
public:
    std::vector<SomeSound> someSounds;

    // Requests a one-shot sound of the kind (nothing when no sound service listens).
    static void SomeSoundPlay(SoundType type);
    // Requests a loop of the kind that lasts while `condition` returns true.
    static void SomeSoundPlayContinuous(SoundType type, SoundManager::Condition condition);

    // The first entry of that kind, or null.
    const SomeSound* GetConcreteSound(SoundType type) const;

    // Reads the library; throws engine::JsonError naming the file and the JSON path.
    static void LoadFile(const std::filesystem::path& file, SoundsStorage& out);
    static void LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                         SoundsStorage& out);
};
