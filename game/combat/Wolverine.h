#pragma once

#include <memory>

#include "game/combat/Mutant.h"

class WolverineEnemyAttackState;
class WolverineUnionAttackState;
class WolverineDummyState;

// The Wolverine mutant kind.
class Wolverine : public Mutant {
public:
    // Guides walking, beside the attack detector.
    ::EnemiesDetector* DetectorView = nullptr;

    Wolverine();
    ~Wolverine() override;

    // Mutant arming, then the view detector starts collecting.
    void InitPerson() override;
    // Mutant states, then the kind's enemy attack, union attack and dummy states; starts idle.
    void PrepareStateMachine() override;

    MutantBaseState* MutantUnionAttackState() const override;
    MutantBaseState* MutantEnemyAttackState() const override;
    MutantBaseState* MutantDummyState() const override;
    ::EnemiesDetector* ViewDetector() const override { return DetectorView; }

private:
    std::unique_ptr<WolverineEnemyAttackState> wolverineEnemyAttackState;
    std::unique_ptr<WolverineUnionAttackState> wolverineUnionAttackState;
    std::unique_ptr<WolverineDummyState> wolverineDummyState;
};
