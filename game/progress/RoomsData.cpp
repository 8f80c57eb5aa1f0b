/*
 * Finds a room by linear search on its type; separate heap allocations keep returned references
 * valid as the list grows.
 */
#include "game/progress/RoomsData.h"

RoomData& RoomsData::GetRoomData(RoomType type) {
    for (auto& room : roomDatas) {
        if (room->Type == type)
            return *room;
    }
    roomDatas.push_back(std::make_unique<RoomData>(type));
    return *roomDatas.back();
}
