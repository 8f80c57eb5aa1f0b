#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/RoomData.h"

// The rooms of the hub that have been looked up, in that order.
class RoomsData {
public:
    std::vector<std::unique_ptr<RoomData>> roomDatas;

    // Lookup-or-create: a room of a new type is appended locked at level 1.
    RoomData& GetRoomData(RoomType type);
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
