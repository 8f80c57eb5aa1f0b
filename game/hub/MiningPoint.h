#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"

class DNAMiningZone;
class RoomPart;
class RestoreProgress;

// A desk or bench of a mining room. The room's mining zone sits on one point at a time; after
// use a point rests for a while before it can be used again. Points of a locked room part are
// not used.
class MiningPoint : public engine::Component {
public:
    // The zone that currently sits on this point.
    DNAMiningZone* parentZone = nullptr;
    // Editor-set references.
    RoomPart* parentPart = nullptr;
    RestoreProgress* restoreProgress = nullptr;
    float restoreDuration = 15.f;

    // Raised when the point is usable again (rest over, or a piece of its part dropped in).
    engine::Event<> OnRestored;

    // Resting, or in a locked part.
    bool IsBusy() const;
    // Resting after use.
    bool IsResting() const;
    // parentPart is set, has its record, and the record says Locked.
    bool lockedPart() const;

    // Stores the zone sitting on this point; none starts the rest (a rest already running
    // starts over).
    void SetParent(DNAMiningZone* miningZone);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOpenedPart();
    engine::Routine WaitRestore();

    engine::RoutineHandle restoreRoutine;
    engine::Subscriptions subscriptions;
};
