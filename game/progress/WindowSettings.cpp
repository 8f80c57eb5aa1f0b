/*
 * Keeps the volume and fullscreen values as one JSON object in the settings store; Load takes each
 * member separately, so a bad one does not cost the other.
 */
#include "game/progress/WindowSettings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/storage/SettingsStore.h"

void WindowSettings::Load(const engine::SettingsStore& store) {
    const std::string* text = store.Find(Key);
    if (!text)
        return;
    // With exceptions off, malformed text yields a discarded value, which the object check below
    // turns away.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object())
        return;
    if (auto it = j.find("volume"); it != j.end() && it->is_number())
        SetVolume(it->get<float>());
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean())
        Fullscreen = it->get<bool>();
}

void WindowSettings::Store(engine::SettingsStore& store) {
    nlohmann::json j;
    // Whole per cent, so a stored value reads back exactly as shown.
    j["volume"] = std::round(MasterVolume.Get() * 100.f) / 100.0;
    j["fullscreen"] = Fullscreen.Get();
    store.Set(Key, j.dump());
}

void WindowSettings::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so non-finite input becomes full volume first.
    MasterVolume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}
