#pragma once

#include <memory>
#include <vector>

#include "game/progress/RoomData.h"

// The rooms of the hub that have been looked up, in that order.
class RoomsData {
public:
    std::vector<std::unique_ptr<RoomData>> roomDatas;

    // Lookup-or-create: a room of a new type is appended locked at level 1.
    RoomData& GetRoomData(RoomType type);
};
