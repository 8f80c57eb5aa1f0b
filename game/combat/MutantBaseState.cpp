/*
 * Halts the mutant on entry by dropping the path it follows.
 */
#include "game/combat/MutantBaseState.h"

#include "game/combat/Mutant.h"

void MutantBaseState::Enter() {
    mutant->StopMove();
}
