#pragma once

#include "game/combat/KindUnionAttackState.h"

// The Storm kind's state; the kinds share their strikes and walking.
class StormUnionAttackState final : public KindUnionAttackState {
public:
    using KindUnionAttackState::KindUnionAttackState;
};
