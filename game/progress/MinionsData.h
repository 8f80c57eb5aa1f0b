#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/MinionData.h"

// The minion records of the rooms that have been looked up, in that order.
class MinionsData {
public:
    std::vector<std::unique_ptr<MinionData>> minionDatas;

    // Lookup-or-create: a new room gets a record with no minions at level 1.
    MinionData& GetMinionData(RoomType room);
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
