#pragma once

#include "game/combat/MutantBaseState.h"

class PlayerController;

// Fights for the player: attacks what the hero's detector sees, otherwise trails the hero.
class MutantUnionAttackState : public MutantBaseState {
public:
    static constexpr float AttackCooldown = 2.f;
    static constexpr float EnemyStoppingDistance = 1.f;
    static constexpr float HeroStoppingDistance = 3.f;

    using MutantBaseState::MutantBaseState;
    PlayerController* playerController = nullptr;
    float currencyAttackDuration = 0.f;

    bool canAttack() const;
    void Enter() override;
    void LogicUpdate() override;
    virtual void Attack();
    // The detector is not used: the hero's detector decides.
    virtual void MoveToTarget(EnemiesDetector* detector);
};
