#include "game/scene/GameAssets.h"

#include "game/frame/GameStorageLoader.h"

GameAssets::GameAssets() {
    playerStorage.gameStorageSO = &gameStorage;
    gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;
}

GameAssets::~GameAssets() = default;

void GameAssets::LoadContent(const std::filesystem::path& contentDirectory) {
    contentDir = contentDirectory;
    GameStorageLoader::LoadFile(contentDirectory / "balance.json", gameStorage);
    gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;
}

void GameAssets::UseSettings(engine::SettingsStore* store) { playerStorage.settingsStore = store; }
