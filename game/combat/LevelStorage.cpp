#include "game/combat/LevelStorage.h"

#include <string>

#include "engine/core/Log.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

namespace {
const std::string kNone;
}  // namespace

bool LevelStorage::IsBattleWorld(::WorldType world) {
    return world == WorldType::World_01 || world == WorldType::World_02;
}

bool LevelStorage::MendBattleProgress(PlayerData& data) {
    BattleZoneData& battle = data.BattleZone;
    bool changed = false;
    if (!IsBattleWorld(battle.WorldType)) {
        engine::Log::Warning("LevelStorage: the saved battle world " +
                             std::to_string(static_cast<int>(battle.WorldType)) +
                             " is not a battle world; playing World_01 instead.");
        battle.SetWorld(WorldType::World_01);
        battle.SetLevel(1);
        changed = true;
    }
    if (battle.Level < 1) {
        battle.SetLevel(1);
        changed = true;
    }
    return changed;
}

const WorldPair* LevelStorage::Find(::WorldType world) const {
    for (const WorldPair& pair : worldPairs) {
        if (pair.WorldType == world)
            return &pair;
    }
    return nullptr;
}

const std::string& LevelStorage::GetCurrencyLevel() {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data) {
        engine::Log::Error("LevelStorage: no save record to choose a level from.");
        return kNone;
    }
    // Loaded records are mended already; this keeps records set by other means safe.
    MendBattleProgress(*data);
    BattleZoneData& battle = data->BattleZone;
    // Each world is tried at most once more: content without any level cannot loop for ever.
    for (int attempt = 0; attempt <= static_cast<int>(worldPairs.size()) + 1; ++attempt) {
        // Level number L of a world plays entry L - 1 of its `levels`: level 1 is the first
        // template listed for the world in content/levels.json, level Count the last. A number
        // past Count means the world is finished: next world, level 1.
        const WorldPair* pair = Find(battle.WorldType);
        if (pair && pair->isAvialableLevel(battle.Level))
            return pair->levels[static_cast<size_t>(battle.Level - 1)];
        battle.SetWorld(GetNextWorld(battle.WorldType));
        battle.SetLevel(1);
    }
    engine::Log::Error("LevelStorage: no world holds a level to play.");
    return kNone;
}

int LevelStorage::GetLevelCount(::WorldType worldType) const {
    const WorldPair* pair = Find(worldType);
    return pair ? pair->Count() : 0;
}

const std::string& LevelStorage::GetWorldIcon(::WorldType world) const {
    const WorldPair* pair = Find(world);
    return pair ? pair->Icon : kNone;
}

::WorldType LevelStorage::GetNextWorld(::WorldType worldType) {
    int next = static_cast<int>(worldType) + 1;
    return next < 3 && next > 0 ? static_cast<::WorldType>(next) : ::WorldType::World_01;
}
