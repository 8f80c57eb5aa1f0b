/*
 * Owns the configuration assets, the component registry and the loaded content of a run. The
 * constructor links the two storages and registers types and assets; LoadContent then reads the
 * files against them.
 */
#include "game/scene/GameAssets.h"

#include "engine/core/Scene.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/LevelStorage.h"
#include "game/frame/GameStorageLoader.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/GameContent.h"
#include "game/scene/RecordRangeMender.h"

GameAssets::GameAssets()
    : registry(std::make_unique<ComponentRegistry>()),
      content(std::make_unique<ContentLoader>(*registry)) {
    playerStorage.gameStorageSO = &gameStorage;
    gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;
    // The save layer cannot tell a battle world from another; the levels can, before the hub
    // shows the loaded record.
    playerStorage.mendLoadedRecord = [](PlayerData& data) {
        LevelStorage::MendBattleProgress(data);
    };
    // Captures this, which holds because GameAssets cannot be copied. The current scene is looked
    // up at each call, not when the hook is set.
    playerStorage.mendOutOfRange = [this](PlayerData& data) {
        return RecordRangeMender::Mend(data, gameStorage, engine::Scene::Current());
    };
    RegisterGameContent(*registry);
    registry->Asset("PlayerStorage", &playerStorage);
    registry->Asset("GameStorage", &gameStorage);
}

// Defined here, where ComponentRegistry and ContentLoader are complete types, as unique_ptr needs
// to delete them.
GameAssets::~GameAssets() = default;

void GameAssets::LoadContent(const std::filesystem::path& contentDirectory) {
    contentDir = contentDirectory;
    GameStorageLoader::LoadFile(contentDirectory / "balance.json", gameStorage);
    // Set again so the link holds whatever reading the balance did to gameStorage.
    gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;
    content->Load(contentDirectory);
    // Makes a missing scene file fail at start instead of when that scene is built.
    for (const char* file : {BootSceneFile, GameSceneFile}) {
        if (!content->HasScene(file))
            throw engine::JsonError((contentDirectory / file).string(), "", "file not found");
    }
}

void GameAssets::UseSettings(engine::SettingsStore* store) {
    playerStorage.settingsStore = store;
}
