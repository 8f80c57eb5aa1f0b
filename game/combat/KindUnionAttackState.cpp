/*
 * Follows the base union state's update with a walking step and its attack with a strike.
 */
#include "game/combat/KindUnionAttackState.h"

#include "game/combat/KindStrike.h"
#include "game/combat/Mutant.h"

void KindUnionAttackState::LogicUpdate() {
    MutantUnionAttackState::LogicUpdate();
    MoveToTarget(mutant->ViewDetector());
}

void KindUnionAttackState::Attack() {
    MutantUnionAttackState::Attack();
    KindStrike::Strike(*mutant, StrikeDamage);
}
