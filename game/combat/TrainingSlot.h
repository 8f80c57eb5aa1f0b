#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RoomPart;
class TrainingDummy;

// One training place: a part of the Training room with its dummy.
class TrainingSlot : public engine::Component {
public:
    // Money price in the upgrade panel; 0 makes the slot free.
    int32_t Price = 0;
    RoomPart* ParentRoomPart = nullptr;
    ::TrainingDummy* TrainingDummy = nullptr;

    // The parent part's record (loaded for the Training room when not yet loaded) says Unlocked.
    bool IsOpened() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions subscriptions;
};
