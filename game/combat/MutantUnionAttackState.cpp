/*
 * Drives a mutant that fights beside the hero, with one timer shared by striking and walking.
 * LogicUpdate runs the timer down and strikes when canAttack allows; MoveToTarget stops the mutant
 * during the cooldown and otherwise picks a destination. The two use different detectors: a strike
 * needs somebody in the mutant's own, while the walk follows the hero's. Enter must run first,
 * since it finds the hero that the walk depends on.
 */
#include "game/combat/MutantUnionAttackState.h"

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/IPerson.h"
#include "game/combat/Mutant.h"
#include "game/frame/Countdown.h"
#include "game/frame/Installer.h"
#include "game/hero/PlayerController.h"

bool MutantUnionAttackState::canAttack() const {
    return mutant->EnemiesDetector && mutant->EnemiesDetector->Avialable() &&
           Countdown::Elapsed(currencyAttackDuration, AttackCooldown);
}

void MutantUnionAttackState::Enter() {
    MutantBaseState::Enter();
    currencyAttackDuration = 0.f;
    // Looked up again on each entry; if there is no hero, MoveToTarget gives no new destination.
    playerController = Installer::Get<PlayerController>();
}

void MutantUnionAttackState::LogicUpdate() {
    // Frames are subtracted until the timer is below zero, then it rests there until Attack sets
    // it back to 2 s.
    if (currencyAttackDuration >= 0.f)
        currencyAttackDuration -= engine::Clock::deltaTime;
    if (canAttack())
        Attack();
}

void MutantUnionAttackState::Attack() {
    currencyAttackDuration = AttackCooldown;
}

void MutantUnionAttackState::MoveToTarget(EnemiesDetector* detector) {
    (void)detector;
    if (!Countdown::Elapsed(currencyAttackDuration, AttackCooldown)) {
        mutant->StopMove();
        return;
    }
    if (!playerController)
        return;
    ::EnemiesDetector* heroDetector = playerController->EnemiesDetector;
    // While the hero's detector reports somebody, the hero himself is not followed. The return
    // stands outside the inner check, so an enemy without a transform leaves the previous
    // destination in place.
    if (heroDetector && heroDetector->Avialable()) {
        IPerson* enemy = heroDetector->GetNearPerson(mutant->transform().position());
        if (enemy && enemy->Transform())
            mutant->SetDestination(enemy->Transform()->position(), EnemyStoppingDistance);
        return;
    }
    // Stops 3 units short of the hero, against 1 for an enemy, so the mutant trails him without
    // crowding him.
    mutant->SetDestination(playerController->transform().position(), HeroStoppingDistance);
}
