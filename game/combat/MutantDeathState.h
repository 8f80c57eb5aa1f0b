#pragma once

#include "game/combat/MutantBaseState.h"

// Stopped, in the Dead look.
class MutantDeathState : public MutantBaseState {
public:
    using MutantBaseState::MutantBaseState;
    void Enter() override;
};
