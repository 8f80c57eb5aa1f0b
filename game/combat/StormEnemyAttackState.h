#pragma once

#include "game/combat/KindEnemyAttackState.h"

// The Storm kind's state; the kinds share their strikes and walking.
class StormEnemyAttackState final : public KindEnemyAttackState {
public:
    using KindEnemyAttackState::KindEnemyAttackState;
};
