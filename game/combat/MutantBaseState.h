#pragma once

#include "game/frame/State.h"
#include "game/frame/StateMachine.h"

class Mutant;
class EnemiesDetector;

// Idle: the mutant stops. The base of every mutant state.
class MutantBaseState : public StateMachineAI::State {
public:
    MutantBaseState(Mutant* mutant, StateMachineAI::StateMachine* stateMachine)
        : mutant(mutant), stateMachine(stateMachine) {}
    void Enter() override;

protected:
    Mutant* mutant;
    StateMachineAI::StateMachine* stateMachine;
};
