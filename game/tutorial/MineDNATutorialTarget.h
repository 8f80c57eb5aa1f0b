#pragma once

#include "game/tutorial/TutorialTarget.h"

class DNAMiningZone;

// Completed when its mining zone has mined out a point.
class MineDNATutorialTarget : public TutorialTarget {
public:
    DNAMiningZone* miningZone = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};
