/*
 * Makes the battle types loadable from content and ties the level storage to its JSON files.
 * Registration binds each content key to a member right away, while the storage is only filled in
 * the AfterLoad callback. That callback reads the shared templates first, then passes the levels
 * file and a lookup into those templates to LevelStorageLoader, which writes into the storage.
 */
#include "game/combat/BattleContent.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/BattleStartTrigger.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bot.h"
#include "game/combat/EnterBattleZone.h"
#include "game/combat/Level.h"
#include "game/combat/LevelStorage.h"
#include "game/combat/LevelStorageLoader.h"
#include "game/combat/LevelTracker.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/Props.h"
#include "game/combat/PropsManager.h"
#include "game/combat/UnionsZone.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"

namespace {
constexpr const char* kLevelStorageAsset = "LevelStorage";
constexpr const char* kLevelsFile = "levels.json";
constexpr const char* kLevelTemplatesFile = "templates/levels.json";
}  // namespace

void RegisterBattleContent(ComponentRegistry& r) {
    // A level storage already known to the registry is reused, so pointers to it stay valid; one
    // is created under the same name only when none is found.
    LevelStorage* storage = r.FindAsset<LevelStorage>(kLevelStorageAsset);
    if (!storage)
        storage = &r.OwnedAsset<LevelStorage>(kLevelStorageAsset);
    ComponentRegistry* registry = &r;
    r.AfterLoad([storage, registry](const ContentLoader& loader) {
        // Looked up inside the callback, so a player storage added after this function returned is
        // still found. Without one the pointer is null.
        storage->playerStorageSO = registry->FindAsset<PlayerStorage>("PlayerStorage");
        const std::filesystem::path templatesFile = loader.ContentDir() / kLevelTemplatesFile;
        // Starts as an empty object: with no templates file, or no usable "templates" entry in it,
        // each lookup below simply finds nothing.
        nlohmann::ordered_json templates = nlohmann::ordered_json::object();
        if (std::filesystem::exists(templatesFile)) {
            nlohmann::ordered_json document = engine::JsonReader::ParseFile(templatesFile);
            // The order of the tests matters: contains() is false for a document that is not an
            // object, so operator[] is not reached on, say, an array, where it would throw.
            if (document.contains("templates") && document["templates"].is_object())
                templates = std::move(document["templates"]);
        }
        LevelStorageLoader::LoadFile(
            loader.ContentDir() / kLevelsFile,
            [&](std::string_view name) -> const nlohmann::ordered_json* {
                // The returned pointer leads into the local `templates`, so it must not be kept
                // once this callback ends. An unknown name gives null.
                auto it = templates.find(std::string(name));
                return it == templates.end() ? nullptr : &*it;
            },
            *storage);
    });

    r.Register<Level>("Level")
        .Field("playerStorageSO", &Level::playerStorageSO)
        .Field("WorldType", &Level::WorldType)
        .Field("SpawnPoint", &Level::SpawnPoint)
        .Field("enemies", &Level::enemies)
        .Field("levelProps", &Level::levelProps);
    r.Register<Props>("Props")
        .Field("bodyContainer", &Props::bodyContainer)
        .Field("mainCollider", &Props::mainCollider)
        .Field("canRestore", &Props::canRestore);
    r.Register<PropsManager>("PropsManager");
    r.Register<BattleZone>("BattleZone")
        .Field("levelStorageSO", &BattleZone::levelStorageSO)
        .Field("playerStorageSO", &BattleZone::playerStorageSO)
        .Field("baseRewardXP", &BattleZone::baseRewardXP)
        .Field("baseRewardMoney", &BattleZone::baseRewardMoney)
        .Field("levelContainer", &BattleZone::levelContainer)
        .Field("unionsZone", &BattleZone::unionsZone);
    // Has no fields to set: the trigger finds the battle zone through Installer when something
    // enters it.
    r.Register<BattleStartTrigger>("BattleStartTrigger");
    r.Register<EnterBattleZone>("EnterBattleZone").Field("eventZone", &EnterBattleZone::eventZone);
    r.Register<UnionsZone>("UnionsZone")
        .Field("playerStorageSO", &UnionsZone::playerStorageSO)
        .Field("mutantStorageSO", &UnionsZone::mutantStorageSO)
        .Field("customGrid", &UnionsZone::customGrid);
    r.Record<RewardResourceSet>("RewardResourceSet")
        .Field("ResultReward", &RewardResourceSet::ResultReward)
        .Field("Icon", &RewardResourceSet::Icon);
    r.Register<LevelTracker>("LevelTracker")
        .Field("rewardResourceSets", &LevelTracker::rewardResourceSets);
}
