/*
 * Completes the step on the room's built event and, on each target change, combines completion
 * with the room's lock state to decide about the body.
 */
#include "game/tutorial/OpenRoomTutorialTarget.h"

#include "game/hub/Room.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/RoomData.h"

namespace {
// The room's saved state: its own record once it has read it, else the save's record.
bool RoomLocked(const Room* room, PlayerStorage* storage) {
    // A target without a room counts as not locked.
    if (!room)
        return false;
    if (room->RoomData)
        return room->RoomData->RoomState == RoomState::Locked;
    // The room's own storage goes before the target's.
    PlayerStorage* source = room->playerStorageSO ? room->playerStorageSO : storage;
    if (source && source->ConcretePlayerData())
        return source->ConcretePlayerData()->Rooms.GetRoomData(room->Type).RoomState ==
               RoomState::Locked;
    // With no record to read, the room is taken as locked.
    return true;
}
}  // namespace

void OpenRoomTutorialTarget::ChangedTarget() {
    TutorialTarget::ChangedTarget();
    ShowBody(bodyTarget, IsCompleted && RoomLocked(parentRoom, playerStorageSO));
}

void OpenRoomTutorialTarget::OnEnable() {
    TutorialTarget::OnEnable();
    if (parentRoom)
        subscriptions.Add(parentRoom->OnBuilded, [this] { CompleteFromEvent(); });
}

void OpenRoomTutorialTarget::OnDisable() {
    TutorialTarget::OnDisable();
}
