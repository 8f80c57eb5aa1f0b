#pragma once

#include "game/combat/MutantUnionAttackState.h"

// A kind's strike (20 per hit, on the attack detector's nearest victim), then its walking step.
// Walks to the hero's nearest enemy, or trails the hero.
class KindUnionAttackState : public MutantUnionAttackState {
public:
    static constexpr int StrikeDamage = 20;

    using MutantUnionAttackState::MutantUnionAttackState;
    void LogicUpdate() override;
    void Attack() override;
};
