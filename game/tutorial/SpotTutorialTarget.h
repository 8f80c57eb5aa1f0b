#pragma once

#include "game/tutorial/TutorialTarget.h"

class BarEventZone;

// Completed when its fill-bar zone fires.
class SpotTutorialTarget : public TutorialTarget {
public:
    BarEventZone* eventZone = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};
