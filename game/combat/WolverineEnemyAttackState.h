#pragma once

#include "game/combat/KindEnemyAttackState.h"

// The Wolverine kind's state; the kinds share their strikes and walking.
class WolverineEnemyAttackState final : public KindEnemyAttackState {
public:
    using KindEnemyAttackState::KindEnemyAttackState;
};
