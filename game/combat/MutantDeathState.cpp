/*
 * Gives a killed mutant its final look after halting it.
 */
#include "game/combat/MutantDeathState.h"

#include "game/combat/Mutant.h"

void MutantDeathState::Enter() {
    MutantBaseState::Enter();
    mutant->StopMove();
    mutant->SetMutantMaterial(MaterialType::Dead);
}
