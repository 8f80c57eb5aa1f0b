/*
 * Lets the base state update or attack first, then adds the walking step or the strike.
 */
#include "game/combat/KindEnemyAttackState.h"

#include "game/combat/KindStrike.h"
#include "game/combat/Mutant.h"

void KindEnemyAttackState::LogicUpdate() {
    MutantEnemyAttackState::LogicUpdate();
    MoveToTarget(mutant->ViewDetector());
}

void KindEnemyAttackState::Attack() {
    MutantEnemyAttackState::Attack();
    KindStrike::Strike(*mutant, StrikeDamage);
}
