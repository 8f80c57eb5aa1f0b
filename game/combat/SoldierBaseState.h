#pragma once

#include "game/frame/State.h"
#include "game/frame/StateMachine.h"

class Soldier;

// A soldier standing idle; the other soldier states build on it.
class SoldierBaseState : public StateMachineAI::State {
public:
    SoldierBaseState(Soldier* soldier, StateMachineAI::StateMachine* stateMachine)
        : soldier(soldier), stateMachine(stateMachine) {}

protected:
    Soldier* soldier;
    StateMachineAI::StateMachine* stateMachine;
};
