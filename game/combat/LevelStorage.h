#pragma once

#include <string>
#include <vector>

#include "game/frame/WorldType.h"

class PlayerStorage;
class PlayerData;

// The levels of one world, in playing order, by template name.
struct WorldPair {
    ::WorldType WorldType = ::WorldType::World_01;
    std::string Icon;
    std::vector<std::string> levels;

    int Count() const { return static_cast<int>(levels.size()); }
    // The level numbers 1 to Count exist.
    bool isAvialableLevel(int level) const { return level >= 1 && level - 1 < Count(); }
};

// Picks the level template to play (configuration asset "$LevelStorage").
//
// Mapping: level number L of a world is entry L - 1 of that world's `levels` (level 1 is the
// first entry). A level number past the end means the world is finished: the save moves to the
// next world at level 1.
class LevelStorage {
public:
    PlayerStorage* playerStorageSO = nullptr;
    std::vector<WorldPair> worldPairs;

    // The template name of the level to play; may move the save to the next world.
    const std::string& GetCurrencyLevel();
    // Templates of the first pair of that world (0 when the world has none).
    int GetLevelCount(::WorldType worldType) const;
    // Icon of the first pair of that world (empty when none).
    const std::string& GetWorldIcon(::WorldType world) const;
    // World_01 -> World_02 -> World_01; never the hub.
    static ::WorldType GetNextWorld(::WorldType worldType);
    // The first pair of the world, or none.
    const WorldPair* Find(::WorldType world) const;
    // World_01 and World_02; not the hub, nor values this build does not know.
    static bool IsBattleWorld(::WorldType world);
    // A record whose battle world is not a battle world is moved, with a warning, to World_01
    // level 1; a level below 1 becomes 1. Meant for the record as it is loaded
    // (PlayerStorage::mendLoadedRecord), so that nothing shows the bad world first. Returns
    // whether anything changed.
    static bool MendBattleProgress(PlayerData& data);
};
