/*
 * Holds a beaten mutant still in its recruiting pose; Exit clears the pose so that it does not
 * linger into the next state.
 */
#include "game/combat/MutantRecruitingState.h"

#include "game/combat/Mutant.h"
#include "game/hero/AnimationController.h"

void MutantRecruitingState::Enter() {
    MutantBaseState::Enter();
    if (mutant->AnimationController)
        mutant->AnimationController->SetRecruiting(true);
    mutant->StopMove();
}

void MutantRecruitingState::Exit() {
    if (mutant->AnimationController)
        mutant->AnimationController->SetRecruiting(false);
}
