/*
 * Reports whether the slot's room part is unlocked, loading its record first if needed, and passes
 * that part's opened event on to the zone-wide one.
 */
#include "game/combat/TrainingSlot.h"

#include "game/combat/TrainingZone.h"
#include "game/hub/RoomPart.h"

bool TrainingSlot::IsOpened() const {
    if (!ParentRoomPart)
        return false;
    if (!ParentRoomPart->PartData)
        ParentRoomPart->Load(RoomType::Training);
    return ParentRoomPart->IsUnlocked();
}

void TrainingSlot::OnCreate() {
    Listen();
}

void TrainingSlot::OnEnable() {
    Listen();
}

void TrainingSlot::OnDestroy() {
    subscriptions.Clear();
    listened = nullptr;
}

void TrainingSlot::Listen() {
    // Creation and enabling both come here; skipping the part already listened to keeps one
    // opening from raising the event twice.
    if (!ParentRoomPart || listened == ParentRoomPart)
        return;
    subscriptions.Clear();
    listened = ParentRoomPart;
    subscriptions.Add(ParentRoomPart->OnOpened, [] {
        if (TrainingZone::OnOpenedSlotAction.HasListeners())
            TrainingZone::OnOpenedSlotAction.Invoke();
    });
}
