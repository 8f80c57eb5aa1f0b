#pragma once

#include "game/combat/SoldierBaseState.h"

// A dead soldier: all in the dead look.
class SoldierDeathState : public SoldierBaseState {
public:
    using SoldierBaseState::SoldierBaseState;
    void Enter() override;
};
