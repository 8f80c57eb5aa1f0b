/*
 * Runs the base state's update and attack first, then adds the walking step or the strike. A null
 * view detector skips the step.
 */
#include "game/combat/KindDummyState.h"

#include "game/combat/EnemiesDetector.h"
#include "game/combat/KindStrike.h"
#include "game/combat/Mutant.h"

void KindDummyState::LogicUpdate() {
    MutantEnemyAttackState::LogicUpdate();
    ::EnemiesDetector* view = mutant->ViewDetector();
    // A trainee whose view holds no target stands still.
    if (view && view->Avialable())
        MoveToTarget(view);
}

void KindDummyState::Attack() {
    MutantEnemyAttackState::Attack();
    KindStrike::Strike(*mutant, StrikeDamage);
}
