#pragma once

#include <filesystem>
#include <memory>

#include "game/frame/GameStorage.h"
#include "game/progress/PlayerStorage.h"

namespace engine {
class SettingsStore;
}
class ComponentRegistry;
class ContentLoader;

// The configuration assets of a run and its content: read from content/ at start, alive for the
// whole run (the scenes' template builders refer to it).
class GameAssets {
public:
    // The scene files the game builds, below the content folder.
    static constexpr const char* BootSceneFile = "scenes/boot.json";
    static constexpr const char* GameSceneFile = "scenes/game.json";

    GameAssets();
    ~GameAssets();
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    GameStorage gameStorage;
    PlayerStorage playerStorage;
    std::filesystem::path contentDir;

    // Reads and validates every content file: the balance, the scenes and the templates.
    // Throws engine::JsonError naming the file and the place.
    void LoadContent(const std::filesystem::path& contentDirectory);
    // Connects the player storage to a settings store (owned by the caller).
    void UseSettings(engine::SettingsStore* store);

    // The component types content may name, and the configuration assets ("$PlayerStorage",
    // "$GameStorage", and those other parts register).
    ComponentRegistry& Registry() { return *registry; }
    // The loaded scenes and templates.
    const ContentLoader& Content() const { return *content; }

private:
    std::unique_ptr<ComponentRegistry> registry;
    std::unique_ptr<ContentLoader> content;
};
