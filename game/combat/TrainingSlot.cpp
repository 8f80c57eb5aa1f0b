/*
 * Reads whether a training place is open from its room part, and passes the part's opening on as
 * one event shared by all slots.
 */
#include "game/combat/TrainingSlot.h"

#include "game/combat/TrainingZone.h"
#include "game/hub/RoomPart.h"

bool TrainingSlot::IsOpened() const {
    if (!ParentRoomPart)
        return false;
    // The record must be loaded before IsUnlocked is asked.
    if (!ParentRoomPart->PartData)
        ParentRoomPart->Load(RoomType::Training);
    return ParentRoomPart->IsUnlocked();
}

void TrainingSlot::OnEnable() {
    if (!ParentRoomPart)
        return;
    subscriptions.Add(ParentRoomPart->OnOpened, [] {
        if (TrainingZone::OnOpenedSlotAction.HasListeners())
            TrainingZone::OnOpenedSlotAction.Invoke();
    });
}

void TrainingSlot::OnDisable() {
    subscriptions.Clear();
}
