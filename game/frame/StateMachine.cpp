/*
 * ChangeState runs the old state's Exit before CurrentState changes and the new state's Enter
 * after it; a null state means nothing is driven.
 */
#include "game/frame/StateMachine.h"

namespace StateMachineAI {

void StateMachine::Initialize(State* startingState) {
    CurrentState = startingState;
    if (CurrentState)
        CurrentState->Enter();
}

void StateMachine::ChangeState(State* newState) {
    if (CurrentState)
        CurrentState->Exit();
    CurrentState = newState;
    if (CurrentState)
        CurrentState->Enter();
}

void StateMachine::Drive() {
    if (CurrentState)
        CurrentState->LogicUpdate();
}

}  // namespace StateMachineAI
