/*
 * Times a mutant's strikes and walks it towards the nearest person a detector knows. LogicUpdate
 * counts one timer down and calls Attack once canAttack agrees; Attack refills that timer.
 * MoveToTarget reads the same timer, so a strike also holds the mutant still until the cooldown is
 * over. LogicUpdate does not call MoveToTarget: the walk has its own caller, who supplies the
 * detector.
 */
#include "game/combat/MutantEnemyAttackState.h"

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/IPerson.h"
#include "game/combat/Mutant.h"
#include "game/frame/Countdown.h"

bool MutantEnemyAttackState::canAttack() const {
    return mutant->EnemiesDetector && mutant->EnemiesDetector->Avialable() &&
           Countdown::Elapsed(currencyAttackDuration, AttackCooldown);
}

void MutantEnemyAttackState::Enter() {
    MutantBaseState::Enter();
    // Starting from zero means no cooldown is carried over from an earlier stay in this state.
    currencyAttackDuration = 0.f;
}

void MutantEnemyAttackState::LogicUpdate() {
    // The count stops once it has dipped below zero, so a long wait without a victim doesn't push
    // it ever further down.
    if (currencyAttackDuration >= 0.f)
        currencyAttackDuration -= engine::Clock::deltaTime;
    if (canAttack())
        Attack();
}

// Here a strike is just the restart of the 2 s cooldown; being virtual, it lets a subclass add the
// blow, which must still refill the timer or canAttack would pass again next frame.
void MutantEnemyAttackState::Attack() {
    currencyAttackDuration = AttackCooldown;
}

void MutantEnemyAttackState::MoveToTarget(EnemiesDetector* detector) {
    if (!Countdown::Elapsed(currencyAttackDuration, AttackCooldown)) {
        mutant->StopMove();
        return;
    }
    if (!detector)
        return;
    engine::Transform& self = mutant->transform();
    IPerson* target = detector->GetNearPerson(self.position());
    if (!target || !target->Transform())
        return;
    mutant->SetDestination(target->Transform()->position(), 1.f);
    // Nothing moves the mutant between here and the turn: one look at where it stands.
    const engine::Vec3 here = self.position();
    const engine::Vec3 destination = mutant->GetDestination();
    // The distance includes height, but the turn is flat: from (0,0,0) to (2,1,0) is about 2.24,
    // under 3, so the mutant faces (2,0,0).
    if (glm::distance(here, destination) < FaceDistance) {
        engine::Vec3 look = destination - here;
        look.y = 0.f;
        // A destination straight above or below leaves a zero vector, which gives no direction to
        // face.
        if (glm::length(look) > 0.00001f)
            self.SetForward(look);
    }
}
