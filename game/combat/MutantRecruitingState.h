#pragma once

#include "game/combat/MutantBaseState.h"

// The beaten mutant waits, in its recruiting pose, to be recruited.
class MutantRecruitingState : public MutantBaseState {
public:
    using MutantBaseState::MutantBaseState;
    void Enter() override;
    void Exit() override;
};
