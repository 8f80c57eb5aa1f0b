#pragma once

#include "game/combat/KindUnionAttackState.h"

// The Wolverine kind's state; the kinds share their strikes and walking.
class WolverineUnionAttackState final : public KindUnionAttackState {
public:
    using KindUnionAttackState::KindUnionAttackState;
};
