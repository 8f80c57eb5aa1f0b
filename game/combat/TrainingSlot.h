#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RoomPart;
class TrainingDummy;

// One training place: a part of the Training room with its dummy. Each piece of the part that
// lands raises TrainingZone::OnOpenedSlotAction. The slot listens for its whole life, not only
// while enabled: the slots of a Training room still locked sit under its hidden body, and one
// bought there must be counted all the same.
class TrainingSlot : public engine::Component {
public:
    // Money price in the upgrade panel; 0 makes the slot free.
    int32_t Price = 0;
    RoomPart* ParentRoomPart = nullptr;
    ::TrainingDummy* TrainingDummy = nullptr;

    // The parent part's record (loaded for the Training room when not yet loaded) says Unlocked.
    bool IsOpened() const;

    void OnCreate() override;
    // Listens to a part set after creation.
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Listen();
    RoomPart* listened = nullptr;
    engine::Subscriptions subscriptions;
};
