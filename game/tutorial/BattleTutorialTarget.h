#pragma once

#include "game/tutorial/TutorialTarget.h"

class BarEventZone;

// Completed when the battle entry's fill-bar zone fires.
class BattleTutorialTarget : public TutorialTarget {
public:
    engine::Transform* bodyTarget = nullptr;
    BarEventZone* eventZone = nullptr;

    void ChangedTarget() override;
    void OnEnable() override;
    void OnDisable() override;
};
