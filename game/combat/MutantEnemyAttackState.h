#pragma once

#include "game/combat/MutantBaseState.h"

// Fights for the enemy side: strikes whenever the attack detector holds a victim and the
// cooldown has run out; walks to the nearest person of the player's side.
class MutantEnemyAttackState : public MutantBaseState {
public:
    static constexpr float AttackCooldown = 2.f;
    static constexpr float FaceDistance = 3.f;

    using MutantBaseState::MutantBaseState;
    float currencyAttackDuration = 0.f;

    bool canAttack() const;
    void Enter() override;
    void LogicUpdate() override;
    virtual void Attack();
    virtual void MoveToTarget(EnemiesDetector* detector);
};
