/*
 * Builds the state machine of one mutant kind and owns its three kind-specific states. The getters
 * lend them out as base pointers and return null until PrepareStateMachine has run.
 */
#include "game/combat/Angel.h"

#include "game/combat/AngelDummyState.h"
#include "game/combat/AngelEnemyAttackState.h"
#include "game/combat/AngelUnionAttackState.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/MutantBaseState.h"

Angel::Angel() = default;
Angel::~Angel() = default;

void Angel::InitPerson() {
    Mutant::InitPerson();
    if (DetectorView)
        DetectorView->Init(this);
}

void Angel::PrepareStateMachine() {
    // The base call comes first: StateMachine() is null until a machine exists, and each state
    // below receives that pointer.
    Mutant::PrepareStateMachine();
    angelEnemyAttackState = std::make_unique<AngelEnemyAttackState>(this, StateMachine());
    angelUnionAttackState = std::make_unique<AngelUnionAttackState>(this, StateMachine());
    angelDummyState = std::make_unique<AngelDummyState>(this, StateMachine());
    stateMachine->Initialize(BaseState());
}

MutantBaseState* Angel::MutantUnionAttackState() const {
    return angelUnionAttackState.get();
}

MutantBaseState* Angel::MutantEnemyAttackState() const {
    return angelEnemyAttackState.get();
}

MutantBaseState* Angel::MutantDummyState() const {
    return angelDummyState.get();
}
