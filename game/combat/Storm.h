#pragma once

#include <memory>

#include "game/combat/Mutant.h"

namespace engine {
class ParticleSystem;
}
class StormEnemyAttackState;
class StormUnionAttackState;
class StormDummyState;

// The Storm mutant kind.
class Storm : public Mutant {
public:
    static constexpr float ParticleDelay = 0.4f;
    // The trigger, then the particle 0.4 s later (cancelled only with the object).
    void Attack() override;

    // Guides walking, beside the attack detector.
    ::EnemiesDetector* DetectorView = nullptr;
    // Plays 0.4 s after each strike.
    engine::ParticleSystem* particleAttack = nullptr;

    Storm();
    ~Storm() override;

    // Mutant arming, then the view detector starts collecting.
    void InitPerson() override;
    // Mutant states, then the kind's enemy attack, union attack and dummy states; starts idle.
    void PrepareStateMachine() override;

    MutantBaseState* MutantUnionAttackState() const override;
    MutantBaseState* MutantEnemyAttackState() const override;
    MutantBaseState* MutantDummyState() const override;
    ::EnemiesDetector* ViewDetector() const override { return DetectorView; }

private:
    std::unique_ptr<StormEnemyAttackState> stormEnemyAttackState;
    std::unique_ptr<StormUnionAttackState> stormUnionAttackState;
    std::unique_ptr<StormDummyState> stormDummyState;
};
