#pragma once

#include "engine/core/Statics.h"

namespace engine {
class SettingsStore;
}

// How the player wants the window: the master volume and fullscreen. Kept in the settings
// store under a key of their own (the save document does not hold them); the window reads the
// values every frame and applies a change at once.
class WindowSettings {
public:
    static constexpr const char* Key = "_windowSettings";
    static constexpr float VolumeStep = 0.1f;

    inline static engine::StaticValue<float> MasterVolume{1.f};
    inline static engine::StaticValue<bool> Fullscreen{false};

    // Reads the values from the store; a missing or unreadable value keeps the default, a
    // volume out of range is brought into [0, 1].
    static void Load(const engine::SettingsStore& store);
    // Writes the values into the store (it reaches the disk with the store's next save).
    static void Store(engine::SettingsStore& store);
    static void SetVolume(float volume);
};
