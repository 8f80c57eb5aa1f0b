#pragma once

#include <filesystem>
#include <memory>

#include "game/frame/GameStorage.h"
#include "game/progress/PlayerStorage.h"

namespace engine {
class SettingsStore;
}

// The configuration assets of a run: read from content/ at start, alive for the whole run.
class GameAssets {
public:
    GameAssets();
    ~GameAssets();
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    GameStorage gameStorage;
    PlayerStorage playerStorage;
    std::filesystem::path contentDir;

    // Reads every content file. Throws engine::JsonError naming the file and the place.
    void LoadContent(const std::filesystem::path& contentDirectory);
    // Connects the player storage to a settings store (owned by the caller).
    void UseSettings(engine::SettingsStore* store);
};
