/*
 * Adds this kind's view detector and states on top of the shared Mutant setup. InitPerson and
 * PrepareStateMachine both run the base version first. The three state getters lend out pointers
 * that this object owns, and they give null until PrepareStateMachine has run.
 */
#include "game/combat/Wolverine.h"

#include "game/combat/EnemiesDetector.h"
#include "game/combat/MutantBaseState.h"
#include "game/combat/WolverineDummyState.h"
#include "game/combat/WolverineEnemyAttackState.h"
#include "game/combat/WolverineUnionAttackState.h"

// Defined here, where the state classes are complete, because unique_ptr needs the full type to
// delete them.
Wolverine::Wolverine() = default;
Wolverine::~Wolverine() = default;

void Wolverine::InitPerson() {
    Mutant::InitPerson();
    if (DetectorView)
        DetectorView->Init(this);
}

void Wolverine::PrepareStateMachine() {
    Mutant::PrepareStateMachine();
    wolverineEnemyAttackState = std::make_unique<WolverineEnemyAttackState>(this, StateMachine());
    wolverineUnionAttackState = std::make_unique<WolverineUnionAttackState>(this, StateMachine());
    wolverineDummyState = std::make_unique<WolverineDummyState>(this, StateMachine());
    stateMachine->Initialize(BaseState());
}

MutantBaseState* Wolverine::MutantUnionAttackState() const {
    return wolverineUnionAttackState.get();
}

MutantBaseState* Wolverine::MutantEnemyAttackState() const {
    return wolverineEnemyAttackState.get();
}

MutantBaseState* Wolverine::MutantDummyState() const {
    return wolverineDummyState.get();
}
