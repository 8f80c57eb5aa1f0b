#pragma once

#include <string>

#include "game/progress/BattleZoneData.h"
#include "game/progress/GameSetting.h"
#include "game/progress/HeroData.h"
#include "game/progress/Inventory.h"
#include "game/progress/MinionsData.h"
#include "game/progress/MutantsData.h"
#include "game/progress/PlayerTutorial.h"
#include "game/progress/PropertiesValues.h"
#include "game/progress/RoomsData.h"

// The player's whole progress: one tree of records, changed in place by the game. Components
// keep references into it for the whole run, so records never move once created (lists hold
// their entries by pointer) and the tree itself is held by PlayerStorage, never copied.
class PlayerData {
public:
    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    ::HeroData HeroData;
    BattleZoneData BattleZone;
    ::Inventory Inventory;
    RoomsData Rooms;
    ::MutantsData MutantsData;
    ::MinionsData MinionsData;
    PropertiesValues PlayerPropertiesValues;
    ::PlayerTutorial PlayerTutorial;
    ::GameSetting GameSetting;
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
