#pragma once

#include "game/hub/MinionBaseState.h"

class GridPoint;

// The minion stands at its place in the room's waiting area until a mining point is free and
// the room's output shelf is empty, then goes back to work.
class MinionWaitState : public MinionBaseState {
public:
    MinionWaitState(Minion* minion, StateMachineAI::StateMachine* machine, float distanceRotate)
        : MinionBaseState(minion, machine), distanceRotate(distanceRotate) {}

    // The place held in the waiting area, or none.
    GridPoint* gridPoint = nullptr;
    // Closer than this to its place, the minion turns to the place's rotation.
    float distanceRotate = 0.5f;

    // Rate of the turn towards the place's rotation (per second of frame time).
    static constexpr float RotateRate = 15.f;

    void Enter() override;
    void LogicUpdate() override;
    void Exit() override;

private:
    void Release();
};
