#pragma once

#include "game/combat/KindEnemyAttackState.h"

// The Angel kind's state; the kinds share their strikes and walking.
class AngelEnemyAttackState final : public KindEnemyAttackState {
public:
    using KindEnemyAttackState::KindEnemyAttackState;
};
