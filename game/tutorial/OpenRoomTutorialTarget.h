#pragma once

#include "game/tutorial/TutorialTarget.h"

class Room;

// Completed when its room has been built. Its marker stays shown while the room is still
// locked after completion; otherwise it shows only while the step is current.
class OpenRoomTutorialTarget : public TutorialTarget {
public:
    Room* parentRoom = nullptr;
    engine::Transform* bodyTarget = nullptr;

    void ChangedTarget() override;
    void OnEnable() override;
    void OnDisable() override;
};
