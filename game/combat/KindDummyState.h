#pragma once

#include "game/combat/MutantEnemyAttackState.h"

// A kind's strike (33 per hit, on the attack detector's nearest victim), then its walking step.
// Walks only while the view detector holds a target.
class KindDummyState : public MutantEnemyAttackState {
public:
    static constexpr int StrikeDamage = 33;

    using MutantEnemyAttackState::MutantEnemyAttackState;
    void LogicUpdate() override;
    void Attack() override;
};
