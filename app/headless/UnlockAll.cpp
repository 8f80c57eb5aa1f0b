/*
 * Raises a loaded save record to the fully open state of the hub. Install wraps the storage's load
 * hook, and Apply then edits the record each time that hook runs. Inactive objects are searched as
 * well.
 */
#include "app/headless/UnlockAll.h"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.h"
#include "game/frame/RoomState.h"
#include "game/hub/Room.h"
#include "game/hub/RoomMinions.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

void UnlockAll::Install(PlayerStorage& storage, engine::Scene& scene) {
    auto previous = std::move(storage.mendLoadedRecord);
    // The hook keeps this bare pointer, so the scene must still exist whenever a record is loaded.
    engine::Scene* where = &scene;
    storage.mendLoadedRecord = [previous = std::move(previous), where](PlayerData& data) {
        if (previous)
            previous(data);
        // Runs after the earlier hook, so that hook's changes cannot undo the unlocking.
        Apply(data, *where);
    };
}

void UnlockAll::Apply(PlayerData& data, const engine::Scene& scene) {
    for (Room* room : scene.FindObjectsOfType<Room>(true)) {
        RoomData& record = data.Rooms.GetRoomData(room->Type);
        record.SetRoomState(RoomState::Unlocked);
        // Only the parts the room has: the record creates a part on first lookup.
        for (const auto* parts : {&room->roomParts, &room->defaultUnlockedParts}) {
            for (RoomPart* part : *parts) {
                if (part)
                    record.GetRoomPart(part->Index).SetPartState(RoomState::Unlocked);
            }
        }
    }
    for (RoomMinions* crew : scene.FindObjectsOfType<RoomMinions>(true)) {
        if (!crew->parentRoom)
            continue;
        MinionData& record = data.MinionsData.GetMinionData(crew->parentRoom->Type);
        // Only raises the count: 0 or 1 becomes 2, while a larger saved number stays.
        record.MinionCount = std::max(record.MinionCount, kFullCrew);
    }
}
