#pragma once

#include <memory>

#include "game/combat/Mutant.h"

class AngelEnemyAttackState;
class AngelUnionAttackState;
class AngelDummyState;

// The Angel mutant kind.
class Angel : public Mutant {
public:
    // Guides walking, beside the attack detector.
    ::EnemiesDetector* DetectorView = nullptr;

    Angel();
    ~Angel() override;

    // Mutant arming, then the view detector starts collecting.
    void InitPerson() override;
    // Mutant states, then the kind's enemy attack, union attack and dummy states; starts idle.
    void PrepareStateMachine() override;

    MutantBaseState* MutantUnionAttackState() const override;
    MutantBaseState* MutantEnemyAttackState() const override;
    MutantBaseState* MutantDummyState() const override;
    ::EnemiesDetector* ViewDetector() const override { return DetectorView; }

private:
    std::unique_ptr<AngelEnemyAttackState> angelEnemyAttackState;
    std::unique_ptr<AngelUnionAttackState> angelUnionAttackState;
    std::unique_ptr<AngelDummyState> angelDummyState;
};
