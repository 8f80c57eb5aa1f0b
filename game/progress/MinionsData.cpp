/*
 * Scans linearly for a room's record; records sit behind pointers, so returned references survive
 * later growth.
 */
#include "game/progress/MinionsData.h"

MinionData& MinionsData::GetMinionData(RoomType room) {
    for (auto& minion : minionDatas) {
        if (minion->RoomType == room)
            return *minion;
    }
    minionDatas.push_back(std::make_unique<MinionData>(room));
    return *minionDatas.back();
}
