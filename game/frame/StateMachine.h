#pragma once

#include "game/frame/State.h"

namespace StateMachineAI {

// One current state at a time, entered and exited explicitly, driven by its owner.
class StateMachine {
public:
    State* CurrentState = nullptr;

    // Makes `startingState` current and enters it; a previous state is not exited.
    void Initialize(State* startingState);
    // Exits the current state (if any), then enters `newState` (if not none).
    void ChangeState(State* newState);
    // The owner's per-frame drive: the current state's LogicUpdate, if there is one.
    void Drive();
};

}  // namespace StateMachineAI
