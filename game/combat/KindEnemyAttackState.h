#pragma once

#include "game/combat/MutantEnemyAttackState.h"

// A kind's strike (10 per hit, on the attack detector's nearest victim), then its walking step.
// Walks to the nearest person of the player's side the view detector has seen (the last one seen
// when none is left).
class KindEnemyAttackState : public MutantEnemyAttackState {
public:
    static constexpr int StrikeDamage = 10;

    using MutantEnemyAttackState::MutantEnemyAttackState;
    void LogicUpdate() override;
    void Attack() override;
};
