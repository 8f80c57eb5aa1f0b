#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DNAMiningZone;
class MiningPoint;

// The mining of one room: keeps its single zone on a free point, moves it on when the point
// is exhausted, and hands free points to the room's minions.
class DNAMining : public engine::Component {
public:
    // Units a point yields.
    int defaultCapacity = 5;
    // Editor-set references.
    DNAMiningZone* miningZone = nullptr;
    // Reordered at random by every SetMiningPoint.
    std::vector<MiningPoint*> miningPoints;
    // The point the zone was last put on.
    MiningPoint* previousPoint = nullptr;

    // Runs SetMiningPoint (on level start).
    void Prepare();
    // Puts the zone on a free point unless it is shown already.
    void SetMiningPoint();
    // For minions: a random point that is neither resting nor in a locked part (it may be the
    // one under the zone), or none.
    MiningPoint* GetFreeSpot();
    // GetFreeSpot finds a point.
    bool AvialableSpot();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMined();

    std::vector<MiningPoint*> freeSpots;  // reused by GetFreeSpot
    engine::Subscriptions subscriptions;
};
