#pragma once

#include "game/frame/State.h"

class Minion;
namespace StateMachineAI {
class StateMachine;
}

// A behaviour state of a minion: knows its minion and the machine that drives it.
class MinionBaseState : public StateMachineAI::State {
public:
    MinionBaseState(Minion* minion, StateMachineAI::StateMachine* machine)
        : minion(minion), stateMachine(machine) {}

protected:
    Minion* minion;
    StateMachineAI::StateMachine* stateMachine;
};
